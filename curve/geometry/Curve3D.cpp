#include "curve/geometry/Curve3D.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Marrowby::Quillon {

using engine::Quaternion;
using engine::Vector3;

Curve3D::Curve3D() : positionCurve(std::make_unique<BezierCurve>()) {
    positionCurve->owner = this;
}

void Curve3D::StoredFields(engine::FieldVisitor& v) {
    v.Field("placeLockedPoints", placeLockedPoints);
    v.Record("guidFactory", [this](engine::FieldVisitor& f) { guidFactory.StoredFields(f); });
    v.Record("positionCurve", [this](engine::FieldVisitor& p) { positionCurve->StoredFields(p); });
    v.Field("lockToPositionZero", lockToPositionZero);
    v.Field("normalGenerationMode", normalGenerationMode);
    v.Field("samplesPerSegment", samplesPerSegment);
    if (v.IsReading()) BindDataToPositionCurve();
}

void Curve3D::Clear() {
    positionCurve = std::make_unique<BezierCurve>();
    positionCurve->owner = this;
    positionCurve->Initialize();
    positionCurve->Recalculate();
}

void Curve3D::BindDataToPositionCurve() {
    positionCurve->owner = this;
    positionCurve->dimensionLockMode = lockToPositionZero;
    positionCurve->normalGenerationMode = normalGenerationMode;
}

void Curve3D::Recalculate() {
    positionCurve->Recalculate(nullptr, nullptr);
}

PointOnCurve Curve3D::GetPointAtDistanceAlongCurve(float distance) const {
    PointOnCurve point = positionCurve->GetPointAtDistance(distance, true);
    point.FromLocalToWorld(transform());
    return point;
}

Vector3 Curve3D::GetPositionAtDistanceAlongCurve(float distance) const {
    PointOnCurve point = positionCurve->GetPointAtDistance(distance, false);
    point.FromLocalToWorld(transform());
    return point.position;
}

Vector3 Curve3D::GetTangentAtDistanceAlongCurve(float distance) const {
    return GetPointAtDistanceAlongCurve(distance).tangent;
}

Vector3 Curve3D::GetReferenceAtDistanceAlongCurve(float distance, bool applyRotation) const {
    float angle = GetRotationAtDistanceAlongCurve(distance);
    PointOnCurve point = GetPointAtDistanceAlongCurve(distance);
    if (!applyRotation) return point.reference;
    return Quaternion::AngleAxis(angle, point.tangent) * point.reference;
}

// The rotation profile arrives with the value samplers; until then the track has no roll.
float Curve3D::GetRotationAtDistanceAlongCurve(float /*distance*/) const {
    return 0;
}

}  // namespace Marrowby::Quillon
