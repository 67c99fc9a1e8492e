#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/MoveAlongCurveController.h"

// The finish marker: placed while the level is authored, left where the level put it in play.
class FinishPointPositionController : public engine::Component {
public:
    float distanceAlongCurve = 0;
    engine::Ref<MoveAlongCurveController> moveAlongCurveController;

    void OnEdit() override;
    void StoredFields(engine::FieldVisitor& v) override;
};
