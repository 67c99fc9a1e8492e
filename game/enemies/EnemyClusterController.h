#pragma once

#include <vector>

#include "curve/geometry/Curve3D.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/MoveAlongCurveController.h"

class EnemyController;

// The enemy crowd: advances its front row along the track, tracks its rearmost living enemy for the
// leader, takes fallen enemies out, lets enemies step into empty places ahead and starts the win when
// no enemy is left. It collects the active enemies when it starts, so it must come with its level's
// enemies (in the level file), not with the scene, whose objects start before the level is built.
class EnemyClusterController : public engine::Component {
public:
    // The world's latest EnemyClusterController: a later one replaces it, a scene load keeps it.
    static engine::Ref<EnemyClusterController>& Instance(const engine::World& world);

    float speed = 5;  // track units per second of the front row
    float moveForwardTransitionTime = 0.5f;
    float ZOffset = 1;  // kept between the rearmost living enemy and the rear marker
    engine::Ref<Marrowby::Quillon::Curve3D> curve;
    engine::Ref<MoveAlongCurveController> firstPositionMoveAlongCurveController;  // front marker
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;               // rear marker
    std::vector<engine::Ref<EnemyController>> enemies;
    std::vector<engine::Ref<EnemyController>> readyToDelete;
    bool stop = false;  // the win has been started
    int maxEnemies = 0;
    float frontRow = 0;
    float lastPosition = 0;  // rearmost living enemy - ZOffset, read by the leader

    // Queued; taken out of `enemies` at the next clean-up.
    void DeleteEnemy(EnemyController* _enemyController);
    // Share of the starting enemies already gone, in percent.
    int GetPercent() const;
    float GetFrontRowValue() const { return frontRow; }
    float GetMoveForwardTransitionTime() const { return moveForwardTransitionTime; }
    void UpdateEnemiesPosition();
    // Every enemy of the same column ahead of the given one steps one row forward.
    void GetEnemiesInRow(EnemyController* _enemyController);

    // Before every enemy: each takes its row offset from frontRow when it starts.
    int ExecutionOrder() const override { return -100; }
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    // Where an enemy stands in the cluster: its row (distance behind the front row) and column.
    struct Place {
        float delta;
        float x;
    };

    void ScanRear();
    void CleanUp();
    void CloseGaps();

    std::vector<Place> places_;  // kept between frames to spare the allocation
};
