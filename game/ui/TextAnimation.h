#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

// A pulse of its object's scale on unscaled time, once or as an endless yo-yo.
class TextAnimation : public engine::Component {
public:
    float animationTime = 0.5f;
    float scaleValue = 1;
    bool Loop = false;

    void OnStart() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    engine::TweenHandle animation_;
};
