#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Material.h"
#include "game/player/MoveAlongCurveController.h"

class PlayerNavigationController;

// A recruit: a converted enemy that takes the crowd's colours, grows to archer size and runs back along
// the track; level with the leader it hands over to a real follower and goes back to its pool. One that
// the level places on the road instead stands at its placement's place until the leader reaches it.
class FakeMinionController : public engine::Component {
public:
    // Track units per second towards the player.
    static constexpr float RUN_BACK_SPEED = 3;

    std::vector<engine::Ref<engine::BodyRenderer>> skinnedMeshRenderers;
    std::shared_ptr<engine::Material> minionMaterial;
    float minionScale = 1;
    float animationTime = 1;  // seconds of the growth
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;
    float distanceAlongCurve = 0;
    float xOffset = 0;
    bool go = false;  // running back

    // Resets the figure before it is shown: unit scale, and on the track at the given place.
    void SetupFakeMinion(engine::Vector3 _startPosition, float _distanceAlongCurve, float _xOffset);

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    // Hands over once the leader is level with it.
    void JoinWhenReached();
    void HandOver(PlayerNavigationController& leader);

    bool sentOut_ = false;  // by the pool; a figure never sent out is one the level placed
};
