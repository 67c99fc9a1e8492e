#pragma once

#include "curve/geometry/Curve3D.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Places its object on the track from a distance along it and a lateral offset.
class MoveAlongCurveController : public engine::Component {
public:
    engine::Ref<Marrowby::Quillon::Curve3D> curve;
    float distanceAlongCurve = 0;
    float xOffset = 0;

    // Stores both values; the object does not move.
    void SetValues(float distanceAlongCurve, float xOffset);
    void SetValuesAndMove(float distanceAlongCurve, float xOffset);
    // SetValuesAndMove as a placement rather than a motion: the physics does not sweep the object's
    // colliders along the jump (a re-slotted follower passes no trap on its way to the new slot).
    void PlaceAt(float distanceAlongCurve, float xOffset);
    // Stands on the curve point, offset along the right axis the object had before this call, and faces
    // along the track with the curve's reference as up.
    void MoveAlongCurve();

    void OnStart() override;
    void StoredFields(engine::FieldVisitor& v) override;
};
