#include "game/player/Novice.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/world/World.h"
#include "game/hazards/BonusController.h"
#include "game/player/Dangers.h"
#include "game/player/PlayerNavigationController.h"

namespace {

constexpr float FINGER_HEIGHT = 0.3f;  // of the screen's height, where the thumb rests
constexpr float EDGE = 0.04f;          // of the screen's width, the finger's reach short of the edge
constexpr float PANEL_REACH = 1.5f;    // half a speed panel, with the leader's body
constexpr float TOO_CLOSE = 2;         // track units: a gate this close is passed as it comes

// The number on a gate, as a newcomer compares them: "+8" beats "x2". Gates without a number count a
// little, red panels are to be dodged.
float Number(const BonusController& bonus) {
    switch (bonus.bonusType) {
        case BonusType::AddArchers:
        case BonusType::MultiplyArchers:
            return static_cast<float>(bonus.BonusValue);
        case BonusType::SpeedDown:
            return -1;
        default:
            return 0.5f;
    }
}

}  // namespace

Novice::Novice(engine::World& world, uint32_t seed) : world_(world), random_(seed) {}

float Novice::Uniform() {
    return static_cast<float>(random_() >> 8) / 16777216.0f;
}

bool Novice::OnScreen(const engine::Vector3& position) const {
    auto* camera = world_.FindFirstActive<engine::Camera>();
    if (!camera) return true;
    engine::Vector3 p = camera->WorldToScreenPoint(position);
    return p.z > camera->nearClipPlane && p.x >= 0 && p.x <= camera->pixelWidth && p.y >= 0 &&
           p.y <= camera->pixelHeight;
}

Novice::Aim Novice::Look() const {
    auto* leader = PlayerNavigationController::Instance(world_).Get();
    float d = leader->GetDistanceAlongCurve();
    float pace = leader->speed + leader->speedVariation;
    float planned = pendingSet_ ? pending_.x : aim_.x;

    // A trap or a red panel close ahead in the leader's way: out of it, to the nearer side with room.
    std::vector<Danger> bands;
    for (const Danger& danger : Dangers(world_))
        if (OnScreen(danger.position)) bands.push_back(danger);
    std::vector<BonusController*> gates;
    for (BonusController* bonus : world_.FindAll<BonusController>()) {
        if (!bonus->ColliderComponent || !bonus->ColliderComponent->enabled()) continue;
        if (!OnScreen(bonus->transform().position())) continue;
        if (Number(*bonus) < 0)
            bands.push_back({bonus->distanceAlongCurve, bonus->xOffset - PANEL_REACH,
                             bonus->xOffset + PANEL_REACH, bonus->GetInstanceID(),
                             bonus->transform().position()});
        else
            gates.push_back(bonus);
    }
    const Danger* nearest = nullptr;
    for (const Danger& band : bands) {
        float ahead = band.distance - d;
        bool inTheWay = planned > band.left - CLEARANCE && planned < band.right + CLEARANCE;
        if (ahead > 0 && ahead < TRAP_NOTICE * pace && inTheWay &&
            (!nearest || band.distance < nearest->distance))
            nearest = &band;
    }
    if (nearest) {
        float limit = leader->XOffset;
        float left = nearest->left - CLEARANCE * 2, right = nearest->right + CLEARANCE * 2;
        bool leftFits = left >= -limit, rightFits = right <= limit;
        bool goLeft = leftFits && (!rightFits || std::abs(left - planned) < std::abs(right - planned));
        return {nearest->id, goLeft ? left : (rightFits ? right : std::clamp(planned, -limit, limit))};
    }

    // The gate with the larger number in the nearest group ahead.
    float nearestGate = GATE_NOTICE * pace;
    for (BonusController* gate : gates) {
        float ahead = gate->distanceAlongCurve - d;
        if (ahead > TOO_CLOSE) nearestGate = std::min(nearestGate, ahead);
    }
    const BonusController* best = nullptr;
    for (BonusController* gate : gates) {
        float ahead = gate->distanceAlongCurve - d;
        if (ahead <= TOO_CLOSE || ahead > nearestGate + 1) continue;
        if (!best || Number(*gate) > Number(*best)) best = gate;
    }
    if (best) return {best->GetInstanceID(), best->xOffset};
    return {};
}

void Novice::React(const Aim& seen) {
    if (seen.subject == 0 || seen.subject == aim_.subject ||
        (pendingSet_ && seen.subject == pending_.subject))
        return;
    // Where it means to go, off by a normally spread error (Box-Muller on its own stream).
    float u = std::max(Uniform(), 1e-7f), v = Uniform();
    float error = AIM_SPREAD * std::sqrt(-2 * std::log(u)) * std::cos(6.2831853f * v);
    pending_ = {seen.subject, seen.x + error};
    pendingAt_ = clock_ + REACTION_MIN + (REACTION_MAX - REACTION_MIN) * Uniform();
    pendingSet_ = true;
}

Novice::Touch Novice::Next(float seconds) {
    clock_ += seconds;
    const engine::Input& input = world_.input();
    float width = input.screenSize.x;
    if (!started_) {
        started_ = true;
        finger_ = {true, {width / 2, input.screenSize.y * FINGER_HEIGHT}};
    }
    auto* leader = PlayerNavigationController::Instance(world_).Get();
    if (!leader) return finger_;
    React(Look());
    if (pendingSet_ && clock_ >= pendingAt_) {
        aim_ = pending_;
        pendingSet_ = false;
    }

    if (!finger_.held) {
        if (clock_ < liftedUntil_) return finger_;
        finger_ = {true, {width / 2, input.screenSize.y * FINGER_HEIGHT}};
        return finger_;
    }
    // The finger moves toward where the crowd should be, easing in, never faster than a hand's swipe;
    // the feel of the steering (how far a swipe takes the crowd) it has learnt from the widget.
    auto* widget = world_.FindFirstActive<engine::JoystickWidget>();
    float pixelsPerUnit = width / 2 / (widget && widget->xRange > 0 ? widget->xRange : 1);
    float off =
        std::clamp(aim_.x, -leader->XOffset, leader->XOffset) - (leader->lastX + leader->xFormationOffset);
    if (std::abs(off) > CLOSE_ENOUGH) {
        float velocity =
            std::clamp(off * pixelsPerUnit / FINGER_EASE, -FINGER_SPEED * width, FINGER_SPEED * width);
        float x = finger_.position.x + velocity * seconds;
        if (x < width * EDGE || x > width * (1 - EDGE)) {
            // Out of room on the glass: lift, and put the finger down again in the middle.
            finger_.held = false;
            liftedUntil_ = clock_ + LIFT_SECONDS;
            return finger_;
        }
        finger_.position.x = x;
    }
    return finger_;
}
