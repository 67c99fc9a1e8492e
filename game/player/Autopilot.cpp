#include "game/player/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/hazards/BonusController.h"
#include "game/hazards/SpikesController.h"
#include "game/hazards/TrapController.h"
#include "game/player/MoveAlongCurveController.h"
#include "game/player/PlayerNavigationController.h"

namespace {

constexpr float GATE_LOOKAHEAD = 40;  // track units ahead in which gates are chosen
constexpr float TRAP_AHEAD = 22;      // ... and traps avoided
constexpr float TRAP_BEHIND = 12;     // the followers run this far behind the leader
constexpr float TRAP_CLEARANCE = 3.6f;
constexpr float MAX_STEER = 0.25f;    // per frame, so the crowd glides rather than jumps

// What taking a gate is worth to the crowd; negative means keep away.
float Worth(const BonusController& bonus, int followers) {
    switch (bonus.bonusType) {
        case BonusType::AddArchers: return static_cast<float>(bonus.BonusValue);
        case BonusType::MultiplyArchers: return static_cast<float>(std::max(followers, 1) * (bonus.BonusValue - 1));
        case BonusType::ArrowPowerUp: return 14;
        case BonusType::ArrowUpgrade: return 6;
        case BonusType::ShootForAllies: return 8;
        case BonusType::SpeedUp: return 2;
        case BonusType::SpeedDown: return -20;
    }
    return 0;
}

const MoveAlongCurveController* Placement(const engine::Component& c) {
    return c.gameObject().GetComponent<MoveAlongCurveController>();
}

}  // namespace

float Autopilot::TargetOffset() {
    auto* leader = PlayerNavigationController::Instance.Get();
    float d = leader->GetDistanceAlongCurve();
    float limit = leader->XOffset;
    int followers = ArchersFormationController::Instance
                        ? static_cast<int>(ArchersFormationController::Instance->Minions.size())
                        : 0;

    // The best unspent gate of the nearest group ahead; a harmful one alone is avoided.
    std::optional<float> target;
    float nearestGate = GATE_LOOKAHEAD;
    for (BonusController* bonus : world_.FindAll<BonusController>()) {
        if (!bonus->ColliderComponent || !bonus->ColliderComponent->enabled()) continue;
        float ahead = bonus->distanceAlongCurve - d;
        if (ahead > 0 && ahead < nearestGate) nearestGate = ahead;
    }
    float bestWorth = 0;
    float avoid = 0;
    bool mustAvoid = false;
    for (BonusController* bonus : world_.FindAll<BonusController>()) {
        if (!bonus->ColliderComponent || !bonus->ColliderComponent->enabled()) continue;
        float ahead = bonus->distanceAlongCurve - d;
        if (ahead <= 0 || ahead > nearestGate + 6) continue;
        float worth = Worth(*bonus, followers);
        if (worth > bestWorth) {
            bestWorth = worth;
            target = bonus->xOffset;
        } else if (worth < 0) {
            mustAvoid = true;
            avoid = bonus->xOffset;
        }
    }
    if (!target && mustAvoid) target = avoid >= 0 ? -limit * 0.7f : limit * 0.7f;
    float goal = target.value_or(leader->lastX);

    // Traps near the crowd win over gates: step aside far enough for the whole wedge.
    auto dodge = [&](const engine::Component& trap) {
        const MoveAlongCurveController* place = Placement(trap);
        if (!place) return;
        float ahead = place->distanceAlongCurve - d;
        if (ahead < -TRAP_BEHIND || ahead > TRAP_AHEAD) return;
        float x = place->xOffset;
        if (std::abs(goal - x) >= TRAP_CLEARANCE) return;
        float left = x - TRAP_CLEARANCE, right = x + TRAP_CLEARANCE;
        bool leftFits = left >= -limit, rightFits = right <= limit;
        if (leftFits && (!rightFits || std::abs(goal - left) <= std::abs(goal - right)))
            goal = left;
        else
            goal = rightFits ? right : (x >= 0 ? -limit : limit);
    };
    for (TrapController* trap : world_.FindAll<TrapController>()) dodge(*trap);
    for (SpikesController* spikes : world_.FindAll<SpikesController>()) dodge(*spikes);
    return std::clamp(goal, -limit, limit);
}

float Autopilot::Steer() {
    auto* leader = PlayerNavigationController::Instance.Get();
    if (!leader) return 0;
    return std::clamp(TargetOffset() - leader->lastX, -MAX_STEER, MAX_STEER);
}
