/*
 * Flies one arrow along its own copy of a path and settles what its hit does. SetupArrow must run
 * before the object is activated, because OnEnable starts the tween from the stored path and time.
 * The tween's callbacks then turn the arrow towards the next point and clear it at the path's end;
 * a collision may clear it earlier. Both ways go through ClearArrow, which stops the tween, resets
 * the shot's flags and deactivates the object.
 */
#include "game/archery/ArrowController.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/world/World.h"
#include "game/archery/ArrowShootPool.h"
#include "game/archery/ShootController.h"
#include "game/content/Layers.h"
#include "game/crowd/FakeMinionPool.h"
#include "game/enemies/EnemyController.h"
#include "game/ui/SoundController.h"

void ArrowController::StoredFields(engine::FieldVisitor& v) {
    v.Field("damageBase", damageBase);
}

void ArrowController::SetupArrow(float _travelSpeed, const std::vector<engine::Vector3>& _travelPositions,
                                 ShootController* _shootController, bool _greenArrow, bool _powerArrow,
                                 bool _superArrow) {
    travelSpeed = _travelSpeed;
    travelPositions = _travelPositions;
    shootController = _shootController;
    greenArrow = _greenArrow;
    powerArrow = _powerArrow;
    superArrow = _superArrow;
    extraDamage = _powerArrow ? POWER_EXTRA_DAMAGE : 0;
    if (SoundController* sound = SoundController::Instance(world()).Get()) sound->PlayArrowSound();
    ShowModel(_superArrow);
}

// With the default base of 1, a power arrow takes off 1 + 3 = 4, while a super arrow takes off 1
// even when it is a power arrow too.
int ArrowController::Damage() const {
    return superArrow ? damageBase : damageBase + extraDamage;
}

void ArrowController::OnEnable() {
    waypointIndex = 0;
    if (travelPositions.empty()) return;  // shown without a shot: nowhere to fly
    tween = world().tweens().MovePath(transform(), travelPositions, travelSpeed);
    tween->OnWaypoint([this](int passed) { waypointIndex = passed; })
        .OnUpdate([this] { FaceNextPoint(); })
        .OnComplete([this] { ClearArrow(); });
}

void ArrowController::FaceNextPoint() {
    // The count of passed points is also the index of the next one: after 3 points the arrow faces
    // travelPositions[3].
    if (waypointIndex >= static_cast<int>(travelPositions.size())) return;  // past the end: keep facing
    engine::Vector3 ahead = travelPositions[waypointIndex] - transform().position();
    // Standing on the point (the path starts with the launch point twice) gives no direction.
    if (ahead.Normalized() == engine::Vector3::zero()) return;
    transform().SetRotation(engine::Quaternion::LookRotation(ahead, engine::Vector3::up()));
}

void ArrowController::OnTriggerEnter(engine::Collider& other) {
    // Hidden only: the flight goes on unseen and its end clears the arrow.
    if (other.gameObject().layer() == Layers::ARROW_STOP) gameObject().SetActive(false);
}

void ArrowController::OnCollisionEnter(engine::Collision& collision) {
    // Only the first contact counts: the same physics step may report more after the arrow is cleared.
    if (!gameObject().activeInHierarchy()) return;
    if (SoundController* sound = SoundController::Instance(world()).Get()) sound->PlayArrowHit();
    engine::GameObject& other = collision.gameObject();
    // Whatever is on another layer yields no enemy and takes no damage, but the contact still ends
    // the flight below.
    EnemyController* enemy = other.layer() == Layers::ENEMY ? other.GetComponent<EnemyController>() : nullptr;
    if (enemy && greenArrow) {
        if (FakeMinionPool* recruits = FakeMinionPool::Instance(world()).Get())
            recruits->GetFakeMinion(transform().position(), enemy->distanceAlongCurve, enemy->xOffset);
        world().Destroy(enemy->gameObject());  // no death sequence: the recruit takes its place
    } else if (enemy) {
        enemy->ReduceHP(Damage());
    }
    ClearArrow();
}

void ArrowController::ClearArrow() {
    // A hit comes in mid-flight, and a tween left running would go on moving an object that is
    // back in the pool.
    if (tween && tween->IsActive()) tween->Kill();
    greenArrow = superArrow = powerArrow = false;
    waypointIndex = 0;
    if (shootController) shootController->SetLineVisibility(true);
    if (ArrowShootPool* shots = ArrowShootPool::Instance(world()).Get()) {
        engine::GameObject& shot = shots->GetShot();
        // Placed before it is shown, so the effect never appears where it was last used. A flight
        // that ends without a hit leaves one too.
        shot.transform().SetPosition(transform().position());
        shot.SetActive(true);
    }
    ShowModel(false);
    // Being inactive is what frees the arrow for the next shot, so this comes after the rest of
    // the reset.
    gameObject().SetActive(false);
}

void ArrowController::ShowModel(bool super) {
    if (normalArrowModel) normalArrowModel->SetActive(!super);
    if (superArrowModel) superArrowModel->SetActive(super);
}
