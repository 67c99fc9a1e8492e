#pragma once

#include "engine/core/Component.h"

// A pooled hit effect: once shown it plays for playTime seconds of game time, then hides its object,
// which frees it in its pool.
class HitEffect : public engine::Component {
public:
    static constexpr const char* HIDE = "Hide";

    float playTime = 0.5f;

    void OnEnable() override;
    void OnDisable() override { CancelScheduled(HIDE); }
    void StoredFields(engine::FieldVisitor& v) override;
};
