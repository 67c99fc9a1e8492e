/*
 * Keeps the list of followers and turns each one's place in it into a slot of a widening wedge.
 * AddMinion spawns archers, appends them and ends in CloseFormation, which walks the list and
 * gives every live follower its offsets, its bounds and the leader's current distances and
 * shooting values. Entries are references whose archer may be gone, so the loops test each before
 * using it.
 */
#include "game/crowd/ArchersFormationController.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/crowd/MinionMovementController.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/SkinController.h"

// Returned by reference so that OnCreate can assign itself to it.
engine::Ref<ArchersFormationController>& ArchersFormationController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<ArchersFormationController>>();
}

namespace {

constexpr float BOUND_STEP = 0.25f;           // packing distance of the followers against an edge
constexpr float ARC_RAISE_PER_SPACE = 0.75f;  // arc height added per unit of verticalSpace

}  // namespace

void ArchersFormationController::OnCreate() {
    Instance(world()) = this;
}

void ArchersFormationController::StoredFields(engine::FieldVisitor& v) {
    v.Field("horizontalSpace", horizontalSpace);
    v.Field("verticalSpace", verticalSpace);
    v.Field("maxXValue", maxXValue);
    v.Bounded("maxMinions", maxMinions, {0, 1000});
    v.Field("MinionPrefab", MinionPrefab);
}

int ArchersFormationController::ReturnMaxDepth(float row) {
    if (row == 0) return 1;
    if (row == 1) return 1;
    if (row == 2) return 2;
    if (row == 3) return 3;
    return 0;
}

void ArchersFormationController::AddMinion(int amount, bool _bonus, engine::Vector3 _position,
                                           float _distanceAlongCurve) {
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
    for (int n = 0; n < amount; ++n) {
        // Checked for each archer, so a request is filled in part: with 8 of 10 places taken, an
        // amount of 5 adds two.
        if (static_cast<int>(Minions.size()) >= maxMinions) continue;
        // A recruit falls back to the given position when there is no leader to join at.
        engine::Vector3 spawn = _bonus && leader ? leader->transform().position() : _position;
        engine::GameObject& archer = world().Instantiate(MinionPrefab);
        archer.transform().SetPositionAndRotation(spawn, engine::Quaternion::Identity());
        auto* minion = archer.GetComponent<MinionMovementController>();
        if (!minion)
            throw std::runtime_error("ArchersFormationController: template '" + MinionPrefab +
                                     "' has no MinionMovementController on its root");
        if (!_bonus) {
            minion->SetGO(true);
            minion->SetDistanceAlongCurve(_distanceAlongCurve);
            minion->MoveForward();
            minion->SetCanShoot(false);
        }
        if (SkinController* skins = SkinController::Instance(world()).Get())
            skins->AddSkinToMinion(minion->GetHeadPosition());
        Minions.emplace_back(minion);
    }
    CloseFormation();
}

void ArchersFormationController::RemoveMinion(MinionMovementController* _minionMovementController) {
    // Erasing keeps the order of the rest, so at the next layout everyone behind the removed
    // archer moves up one slot.
    std::erase_if(Minions, [&](const engine::Ref<MinionMovementController>& m) {
        return m.Get() == _minionMovementController;
    });
}

void ArchersFormationController::CloseFormation() {
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
    if (!leader) return;
    int row = 0;
    float column = -1;
    int index = 0;
    bool firstRow = true;
    for (const auto& ref : Minions) {
        MinionMovementController* minion = ref.Get();
        // Skipped before the slot counters advance, so a gone archer leaves no hole in the wedge.
        if (!minion) continue;
        // Row 0 has two followers, shifted right so that they flank the leader.
        float shift = firstRow ? horizontalSpace : 0;
        auto values = leader->GetShootingValues();
        // With verticalSpace 1 a follower's height compensation is the leader's plus 0.75.
        minion->SetupShootData(
            values[ShootController::HEIGHT_COMPENSATION] + ARC_RAISE_PER_SPACE * verticalSpace,
            values[ShootController::SPEED_COMPENSATION], values[ShootController::SHOOT_DELAY]);
        float r = static_cast<float>(row);
        float i = static_cast<float>(index);
        // The last two arguments are the left and right bounds, which mirror each other in rows 0
        // to 3: in row 1 the left ones are 0, 0.25 and 0.5, the right ones 0.5, 0.25 and 0. From
        // row 4 on the depth is 0, so r - i falls below zero in the later slots and fabs keeps the
        // bound positive: row 4, index 7 gives 0.75.
        minion->SetupMovementData(horizontalSpace * (column + shift), verticalSpace + r,
                                  leader->GetDistanceAlongCurve(), leader->GetDistanceToTarget(),
                                  BOUND_STEP * i,
                                  std::fabs(BOUND_STEP * (r - i + static_cast<float>(ReturnMaxDepth(r)))));
        if (engine::Transform* aim = leader->GetTargetPosition())
            minion->SetupTargetPosition(aim->position());
        column += 1;
        index += 1;
        // A row ends once the column passes the row's number. Row 0 takes columns -1 and 0, row 1
        // takes -1 to 1, row 2 takes -2 to 2. With maxXValue 3, row 4 starts at -3 instead of -4
        // but still runs to 4, so it holds eight.
        if (column > r) {
            ++row;
            firstRow = false;
            column = engine::Mathf::Clamp(-static_cast<float>(row), -maxXValue, maxXValue);
            index = 0;
        }
    }
}

void ArchersFormationController::StopAllMinionsAnimation() {
    for (const auto& ref : Minions) {
        MinionMovementController* minion = ref.Get();
        if (!minion) continue;
        if (auto* animation = minion->gameObject().GetComponentInChildren<PlayerAnimationController>(true))
            animation->StopHere();
    }
}

// Falls as the crowd grows: 3 followers of 12 give 0.75, a full formation gives 0.
float ArchersFormationController::NormalizeMinions() const {
    return 1 - static_cast<float>(Minions.size()) / static_cast<float>(maxMinions);
}

// The newest follower; the result is null when that entry's archer is gone.
MinionMovementController* ArchersFormationController::GetLastMinion() const {
    if (Minions.empty()) throw std::out_of_range("ArchersFormationController::GetLastMinion: no follower");
    return Minions.back().Get();
}
