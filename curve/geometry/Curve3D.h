#pragma once

#include <memory>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/CurveNormalGenerationMode.h"
#include "curve/geometry/DimensionLockMode.h"
#include "curve/geometry/PointOnCurve.h"
#include "curve/geometry/SelectableGUIDFactory.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// The component that makes its object a track: it owns the position path, in its object's local space,
// and answers world-space queries along it.
class Curve3D : public engine::Component {
public:
    // Fields in stored order. The profiles, the mesh settings and the editing state take their places
    // among these when they are added.
    bool placeLockedPoints = true;  // new control points are created locked
    SelectableGUIDFactory guidFactory;
    std::unique_ptr<BezierCurve> positionCurve;  // never null; empty until Clear or stored data fills it
    DimensionLockMode lockToPositionZero = DimensionLockMode::none;  // copied into the path
    CurveNormalGenerationMode normalGenerationMode =
        CurveNormalGenerationMode::MinimumDistance;  // copied into the path
    int samplesPerSegment = 50;                      // samples per segment of the arc-length table

    Curve3D();

    void StoredFields(engine::FieldVisitor& v) override;
    void OnCreate() override { Recalculate(); }

    // Resets to the default two-group path, recalculated.
    void Clear();
    // The path follows this component: its owner, lock mode and normal mode.
    void BindDataToPositionCurve();

    // Rebuilds the arc-length table and frames of the path.
    void Recalculate();

    // World-space queries at a distance in curve-local units.
    PointOnCurve GetPointAtDistanceAlongCurve(float distance) const;
    engine::Vector3 GetPositionAtDistanceAlongCurve(float distance) const;
    engine::Vector3 GetTangentAtDistanceAlongCurve(float distance) const;
    // The up of the frame at a distance, turned about the tangent by the rotation profile when asked.
    engine::Vector3 GetReferenceAtDistanceAlongCurve(float distance, bool applyRotation) const;

    float CurveLength() const { return positionCurve->GetLength(); }
    bool IsClosedLoop() const { return positionCurve->isClosedLoop; }

private:
    // Degrees of roll at a distance, from the rotation profile.
    float GetRotationAtDistanceAlongCurve(float distance) const;
};

}  // namespace Marrowby::Quillon
