#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class MinionMovementController;

// The follower archers of the crowd, and their slots in a wedge behind the leader. It never moves an
// archer itself: it hands each one its slot and the leader's shooting values, and the archer follows.
class ArchersFormationController : public engine::Component {
public:
    // The world's latest ArchersFormationController: a later one replaces it, a scene load keeps it.
    static engine::Ref<ArchersFormationController>& Instance(const engine::World& world);

    float horizontalSpace = 0.75f;  // lateral spacing between columns
    float verticalSpace = 1;        // leader to first row; also raises every follower's arc
    float maxXValue = 3;            // rows 1 and up start no further left than column -maxXValue
    int maxMinions = 1;             // followers, the leader not counted
    // In the order they were added, which decides the slot order.
    std::vector<engine::Ref<MinionMovementController>> Minions;
    std::string MinionPrefab = "Archer";

    // Creates up to `amount` followers (a recruit joins at the leader, the others at `_position`), then
    // lays out the whole formation again, even when nothing was added.
    void AddMinion(int amount, bool _bonus, engine::Vector3 _position, float _distanceAlongCurve);
    // Leaves the others where they are: the gap stays until the next AddMinion.
    void RemoveMinion(MinionMovementController* _minionMovementController);
    void CloseFormation();
    void StopAllMinionsAnimation();
    int GetMaxMinions() const { return maxMinions; }
    // 1 - followers / maxMinions.
    float NormalizeMinions() const;
    // Throws std::out_of_range when there is no follower.
    MinionMovementController* GetLastMinion() const;
    // The depth of a row in its right bound inputs: 1, 1, 2 and 3 for rows 0 to 3 (compared exactly), else 0.
    static int ReturnMaxDepth(float row);

    void OnCreate() override;
    void StoredFields(engine::FieldVisitor& v) override;
};
