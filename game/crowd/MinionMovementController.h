#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "game/player/MoveAlongCurveController.h"

class ShootController;

// One follower archer: keeps its slot behind the leader every frame, takes the leader's steering within
// lateral limits that keep the crowd on the track, carries its own aim marker, and dies on a trap.
class MinionMovementController : public engine::Component {
public:
    static constexpr const char* REMOVE_BODY = "RemoveBody";
    // Track units per second at which an archer ahead of its slot drifts back to it.
    static constexpr float DRIFT_SPEED = 1;

    float deleteTimer = 1;  // seconds from death to the body's removal
    float maxXOffset = 4.5f;
    float shootOffset = 0.4f;  // the aim marker fans out by xOffset * shootOffset
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;
    engine::Ref<ShootController> shootController;
    engine::Ref<engine::Transform> TargetPosition;
    engine::Ref<MoveAlongCurveController> targetMoveAlongCurveController;
    engine::Ref<engine::Collider> MainCollider;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> HeadPosition;
    engine::Ref<engine::GameObject> StickmanSkin;
    engine::Ref<engine::GameObject> JellySkin;
    float distanceToTarget = 0;
    float xOffset = 0;  // slot's lateral offset
    float yOffset = 0;  // slot's distance behind the leader
    float distanceAlongCurve = 0;
    bool go = false;
    bool follow = false;  // locked to the slot; clear while still drifting back to it
    float x = 0;          // lower lateral limit
    float x2 = 0;         // upper lateral limit

    // Takes a slot and stands in it at once; the bound inputs turn into the lateral limits.
    void SetupMovementData(float _xOffset, float _yOffset, float _distanceAlongCurve, float _distanceToTarget,
                           float _minX, float _maxX);
    void SetupShootData(float _heightCompensation, float _speedCompensation, float _shootDelay);
    void SetupTargetPosition(engine::Vector3 _targetPosition);
    // The shooter, the aim marker and the aim line together.
    void SetCanShoot(bool _value);
    void MoveForward();
    void SetGO(bool value) { go = value; }
    void SetDistanceAlongCurve(float distance) { distanceAlongCurve = distance; }
    float GetDistanceAlongCurve() const { return distanceAlongCurve; }
    engine::Transform* GetHeadPosition() const { return HeadPosition.Get(); }
    void RemoveBody();

    void OnCreate() override;
    void OnUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void Die();
};
