#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

// The tutorial's hand: sweeps between two points on unscaled time while it is shown, so it moves while
// the tutorial holds the game frozen.
class TutorialHandAnimation : public engine::Component {
public:
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SequenceHandle animation_;
};
