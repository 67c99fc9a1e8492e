/*
 * Computes an archer's arc and fires pooled arrows along it. DrawPath samples the arc into
 * travelingPositions, and Fire gives the latest samples to an arrow, so a shot follows the aim
 * line as last drawn. Shoot commands and arrow kinds arrive as notifications, subscribed in
 * OnCreate and released by token in OnDestroy. A shot hides the aim line, and the arrow's
 * ClearArrow brings it back.
 */
#include "game/archery/ShootController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/World.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowPoolController.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerNavigationController.h"

using engine::Vector3;

namespace {

// The arc needs an apex above the launch point; a flat or negative height would divide by zero.
constexpr float MIN_SHOOT_HEIGHT = 1e-4f;

}  // namespace

void ShootController::OnCreate() {
    if (!ShootPosition || !EndPosition)
        engine::Log::Error("ShootController on '" + gameObject().name +
                           "': ShootPosition and EndPosition must be set; it draws no path");
    shootCommandToken_ = PlayerNavigationController::OnShootCommand(world()).Subscribe([this] { Shoot(); });
    superToken_ = GameManager::OnSetSuperArrows(world()).Subscribe([this](bool b) { SetSuperArrows(b); });
    greenToken_ = GameManager::OnSetGreenArrows(world()).Subscribe([this](bool b) { SetGreenArrows(b); });
    powerToken_ = GameManager::OnSetPowerArrows(world()).Subscribe([this](bool b) { SetPowerArrows(b); });
}

// The subscriber lists live as long as the world, while the callbacks hold a bare pointer to this
// component; one left behind would call into a destroyed object.
void ShootController::OnDestroy() {
    PlayerNavigationController::OnShootCommand(world()).Unsubscribe(shootCommandToken_);
    GameManager::OnSetSuperArrows(world()).Unsubscribe(superToken_);
    GameManager::OnSetGreenArrows(world()).Unsubscribe(greenToken_);
    GameManager::OnSetPowerArrows(world()).Unsubscribe(powerToken_);
}

void ShootController::StoredFields(engine::FieldVisitor& v) {
    v.Field("shootHeight", shootHeight);
    v.Field("arrowSpeed", arrowSpeed);
    v.Field("shootDelay", shootDelay);
    v.Field("pathLength", pathLength);
}

Vector3 ShootController::CalculateArrowSpeed() {
    if (!ShootPosition || !EndPosition) return Vector3::zero();
    const Vector3 start = ShootPosition->position();
    const Vector3 end = EndPosition->position();
    const Vector3 gravity = world().physics().gravity;
    const float g = gravity.y;
    const float h = std::max(shootHeight, MIN_SHOOT_HEIGHT);
    // An aim point above the apex has no real flight time: aim at the apex height instead, so the path
    // stays finite and the arrow comes down level with the top of its arc.
    const float dy = std::min(end.y - start.y, h);
    const Vector3 horizontal(end.x - start.x, 0, end.z - start.z);

    // Time up to the apex plus time down from it to dy. With gravity -10, h 0.5 and dy 0, each
    // root is sqrt(0.1), about 0.32, so the flight takes about 0.63 seconds. Under downward
    // gravity the cap on dy keeps the second root real.
    calculatedTime = std::sqrt(-2 * h / g) + std::sqrt(2 * (dy - h) / g);
    const float sign = g >= 0 ? 1.0f : -1.0f;
    // The vertical part is the speed that just reaches the apex: sqrt(10), about 3.16, in the same
    // example. Downward gravity makes sign -1, and the minus before it turns the speed upward.
    return horizontal / calculatedTime + Vector3::up() * std::sqrt(-2 * g * h) * -sign;
}

void ShootController::DrawPath() {
    const engine::Transform* launch = ShootPosition.Get();
    if (!launch || !EndPosition) return;
    const Vector3 velocity = CalculateArrowSpeed();
    const Vector3 gravity = world().physics().gravity;
    const Vector3 start = launch->position();
    // A negative pathLength counts as 0, since the cast to size_t would otherwise ask for a huge
    // path.
    const int count = std::max(pathLength, 0);

    // Point k is where the arrow was one sample earlier, so the first two points are both the launch
    // point and the path ends short of the aim point.
    Vector3 previous = start;
    travelingPositions.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // With 30 points, the last one (k = 29) stores the sample taken at 28/30 of the flight
        // time.
        const float t = static_cast<float>(k) / static_cast<float>(count) * calculatedTime;
        travelingPositions[static_cast<size_t>(k)] = previous;
        previous = start + velocity * t + gravity * (t * t) / 2;
    }
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositions(travelingPositions);
}

// Fire has to come before the green flag is cleared, because it passes that flag to the arrow.
// Super and power stay on until a notification turns them off.
void ShootController::Shoot() {
    if (canShoot) {
        Fire();
        SetLineVisibility(false);
    }
    // A green volley converts once per shooter.
    if (shootGreenArrows) {
        shootGreenArrows = false;
        ShowBows(false, false);
    }
}

void ShootController::Fire() {
    ArrowPoolController* pool = ArrowPoolController::Instance(world()).Get();
    if (!pool || !ShootPosition) return;
    engine::GameObject& arrow = pool->GetArrowToShoot();
    auto* controller = arrow.GetComponent<ArrowController>();
    if (!controller) return;  // the pool has reported its template
    // All of this happens while the arrow is hidden: activating it starts the flight at once, from
    // the path and time that SetupArrow stored.
    arrow.transform().SetPositionAndRotation(ShootPosition->position(), ShootPosition->rotation());
    controller->SetupArrow(arrowSpeed, travelingPositions, this, shootGreenArrows, shootPowerArrows,
                           shootSuperArrows);
    arrow.SetActive(true);
}

std::map<std::string, float> ShootController::GetShootingValues() const {
    return {{HEIGHT_COMPENSATION, shootHeight}, {SPEED_COMPENSATION, arrowSpeed}, {SHOOT_DELAY, shootDelay}};
}

// A new height shows at the next DrawPath and a new speed at the next shot; arrows already flying
// keep the time they were given.
void ShootController::SetShootingValues(float _heightCompensation, float _speedCompensation,
                                        float _shootDelay) {
    shootHeight = _heightCompensation;
    arrowSpeed = _speedCompensation;
    shootDelay = _shootDelay;
}

void ShootController::SetLineVisibility(bool visible) {
    // Only the drawing is switched: DrawPath goes on updating the path while the line is hidden.
    if (lineRenderer) lineRenderer->SetEnabled(visible);
}

void ShootController::SetGreenArrows(bool value) {
    shootGreenArrows = value;
    ShowBows(value, false);
}

void ShootController::SetSuperArrows(bool value) {
    shootSuperArrows = value;
    ShowBows(false, value);
}

void ShootController::SetPowerArrows(bool value) {
    shootPowerArrows = value;
    ShowBows(false, value);
}

// Super and power share the red bow. Each call sets both looks, so the latest one decides what is
// seen.
void ShootController::ShowBows(bool green, bool red) {
    if (!GreenBow || !RedBow) return;
    GreenBow->SetActive(green);
    RedBow->SetActive(red);
}
