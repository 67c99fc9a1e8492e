#include "game/player/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/world/World.h"
#include "game/content/Listed.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/enemies/EnemyController.h"
#include "game/hazards/BonusController.h"
#include "game/player/Dangers.h"
#include "game/player/PlayerNavigationController.h"

namespace {

constexpr float GATE_LOOKAHEAD = 40;      // track units ahead in which gates are chosen
constexpr float TRAP_AHEAD = 22;          // ... and traps avoided
constexpr float TRAP_BEHIND = 12;         // the followers run this far behind the leader
constexpr float CROWD_HALF_WIDTH = 2.5f;  // the wedge's lateral reach around the steering value
constexpr float LEADER_MARGIN = 0.8f;     // the leader's own clearance from a danger band
constexpr float THIN_REMNANT = 1.5f;      // enemy rows left, front to rear, that count as a thin remnant
constexpr float REMNANT_GAP = 5;          // how far ahead such a remnant is best shot at
constexpr float MAX_STEER = 0.25f;        // per frame, so the crowd glides rather than jumps

// What taking a gate is worth to the crowd; negative means keep away.
float Worth(const BonusController& bonus, int followers) {
    switch (bonus.bonusType) {
        case BonusType::AddArchers:
            return static_cast<float>(bonus.BonusValue);
        case BonusType::MultiplyArchers:
            return static_cast<float>(std::max(followers, 1) * (bonus.BonusValue - 1));
        case BonusType::ArrowPowerUp:
            return 14;
        case BonusType::ArrowUpgrade:
            return 6;
        case BonusType::ShootForAllies:
            return 8;
        case BonusType::SpeedUp:
            return 2;
        case BonusType::SpeedDown:
            return -20;
    }
    return 0;
}

}  // namespace

float Autopilot::TargetOffset() {
    auto* leader = PlayerNavigationController::Instance(world_).Get();
    float d = leader->GetDistanceAlongCurve();
    float limit = leader->XOffset;
    int followers = ArchersFormationController::Instance(world_)
                        ? static_cast<int>(ArchersFormationController::Instance(world_)->Minions.size())
                        : 0;

    // The best unspent gate of the nearest group ahead; a harmful one alone is avoided.
    std::optional<float> target;
    float nearestGate = GATE_LOOKAHEAD;
    std::vector<BonusController*> bonuses;
    Listed<BonusController>::ForEachActive(world_,
                                           [&](BonusController& bonus) { bonuses.push_back(&bonus); });
    for (BonusController* bonus : bonuses) {
        if (!bonus->ColliderComponent || !bonus->ColliderComponent->enabled()) continue;
        float ahead = bonus->distanceAlongCurve - d;
        if (ahead > 0 && ahead < nearestGate) nearestGate = ahead;
    }
    float bestWorth = 0;
    float avoid = 0;
    bool mustAvoid = false;
    for (BonusController* bonus : bonuses) {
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
    // With no gate to take, line up behind the enemies that are left.
    float goal = target.value_or(EnemyCentre());

    // Traps near the crowd win over gates: the whole wedge must keep out of every danger band.
    std::vector<std::pair<float, float>> dangers;
    for (const Danger& danger : Dangers(world_)) {
        float ahead = danger.distance - d;
        if (ahead >= -TRAP_BEHIND && ahead <= TRAP_AHEAD) dangers.emplace_back(danger.left, danger.right);
    }
    // The cost of a lane: the leader itself must stay clear, also on its way there; then as little of the
    // wedge in danger as can be; then as little steering as can be.
    float now = leader->lastX;
    auto cost = [&](float x) {
        float low = std::max(x - CROWD_HALF_WIDTH, -limit), high = std::min(x + CROWD_HALF_WIDTH, limit);
        float from = std::min(x, now) - LEADER_MARGIN, to = std::max(x, now) + LEADER_MARGIN;
        float total = 0;
        for (auto [left, right] : dangers) {
            if (x + LEADER_MARGIN > left && x - LEADER_MARGIN < right) total += 1e6f;
            if (to > left && from < right) total += 1e3f;
            total += std::max(0.0f, std::min(high, right) - std::max(low, left));
        }
        return total;
    };
    if (cost(goal) > 0) {
        float best = goal, bestCost = cost(goal);
        for (float x = -limit; x <= limit + 1e-3f; x += 0.25f) {
            float c = cost(x);
            if (c < bestCost || (c == bestCost && std::abs(x - now) < std::abs(best - now))) {
                best = x;
                bestCost = c;
            }
        }
        goal = best;
    }
    return std::clamp(goal, -limit, limit);
}

float Autopilot::EnemyCentre() const {
    // Behind the rearmost enemy: the volleys come down on it and on its neighbours.
    const EnemyController* rearmost = nullptr;
    if (auto* cluster = EnemyClusterController::Instance(world_).Get())
        for (auto& enemy : cluster->enemies)
            if (enemy && enemy->HP > 0 &&
                (!rearmost || enemy->distanceAlongCurve < rearmost->distanceAlongCurve))
                rearmost = enemy.Get();
    return rearmost ? rearmost->xOffset : 0.0f;
}

bool Autopilot::Hold() const {
    auto* leader = PlayerNavigationController::Instance(world_).Get();
    auto* cluster = EnemyClusterController::Instance(world_).Get();
    if (!leader || !cluster) return true;
    float rear = 0, front = 0;
    bool any = false;
    for (auto& enemy : cluster->enemies)
        if (enemy && enemy->HP > 0) {
            rear = any ? std::min(rear, enemy->distanceAlongCurve) : enemy->distanceAlongCurve;
            front = any ? std::max(front, enemy->distanceAlongCurve) : enemy->distanceAlongCurve;
            any = true;
        }
    if (!any || front - rear > THIN_REMNANT) return true;
    return rear - leader->GetDistanceAlongCurve() >= REMNANT_GAP;
}

float Autopilot::Steer() {
    auto* leader = PlayerNavigationController::Instance(world_).Get();
    if (!leader) return 0;
    return std::clamp(TargetOffset() - leader->lastX, -MAX_STEER, MAX_STEER);
}
