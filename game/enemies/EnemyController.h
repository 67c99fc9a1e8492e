#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Material.h"
#include "game/player/MoveAlongCurveController.h"

// One enemy of the cluster: keeps its row offset behind the front row, shows its hit points by colour
// and size, steps forward when told to, dies when its hit points run out and starts the player's loss
// when it reaches a losing zone.
class EnemyController : public engine::Component {
public:
    static constexpr const char* REMOVE_BODY = "RemoveBody";
    static constexpr int LOOKS = 5;  // the looks cover 1 to 5 hit points
    using Materials = std::array<std::shared_ptr<engine::Material>, LOOKS>;

    int HP = 1;
    float ExtraScale = 1;  // size factor at 5 hit points
    float deleteTimer = 1;
    float distanceAlongCurve = 0;
    float xOffset = 0;  // also the enemy's column
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;
    engine::Ref<engine::BodyRenderer> stickmanSkinnedMeshRenderer;
    engine::Ref<engine::BodyRenderer> jellySkinnedMeshRenderer;
    engine::Ref<engine::GameObject> StickmanSkin;
    engine::Ref<engine::GameObject> JellySkin;
    Materials materials;  // by hit points: index 0 for 5, index 4 for 1
    Materials jellyMaterials;
    std::shared_ptr<engine::Material> deadMaterial;
    std::shared_ptr<engine::Material> jellyDeadMaterial;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<engine::Animator> CommonAnimator;
    float deltaDistance = 0;  // how far behind the front row (0 = front row)
    bool onTheMove = false;   // stepping forward

    void ReduceHP(int _arrowDamage);
    void Die();
    // Steps one row forward over the cluster's transition time; ignored while stepping.
    void ReduceDelta();
    // Follows the front row at its row offset.
    void MoveForward();
    // Hands the placement its values without moving.
    void UpdatePosition();
    // Colour and size for the current hit points; other values leave the look as it is.
    void UpdateSkin();
    void RemoveBody();

    float GetDelta() const { return deltaDistance; }
    float GetDistanceAlongCurve() const { return distanceAlongCurve; }
    float GetXOffset() const { return xOffset; }
    int GetHP() const { return HP; }

    // The world's enemies from their creation to their destruction, inactive ones too, in the order of
    // their objects in the world, so that a search over them meets them as a search of the world would.
    static const std::vector<EnemyController*>& All(const engine::World& world);

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnEdit() override;
    void StoredFields(engine::FieldVisitor& v) override;
};
