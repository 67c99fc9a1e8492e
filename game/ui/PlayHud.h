#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include "game/player/FinishPointPositionController.h"

// What the player reads during play: the crowd's head count standing above the crowd, the level number
// with a bar of the leader's way to the finish, and what the running arrow bonus is.
class PlayHud : public engine::Component {
public:
    engine::Ref<engine::WorldText> crowdCount;  // its object is kept above the crowd's middle
    float countHeight = 3.2f;                   // world units above the crowd
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> progressFill;  // fill: share of the way from the track's start to the finish
    engine::Ref<engine::Text> timerCaption;   // names the bonus the arrow countdown's picture shows

    // After the crowd has moved this frame.
    int ExecutionOrder() const override { return 100; }
    void OnUpdate() override;

private:
    engine::Ref<FinishPointPositionController> finish_;
};
