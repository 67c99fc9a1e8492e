/*
 * Supplies the steps of the sampler templates that depend on the value type or on the curve
 * component's members. Overloads chosen by value type copy and store a keyframe's value, while the
 * remaining functions reach the component's identifier factory and position path.
 */
#include "curve/samplers/SamplerValue.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"

namespace Marrowby::Quillon {

float CloneSamplerValue(const float& value, bool) {
    return value;
}

engine::Color CloneSamplerValue(const engine::Color& value, bool) {
    return value;
}

std::unique_ptr<BezierCurve> CloneSamplerValue(const std::unique_ptr<BezierCurve>& value,
                                               bool createNewGuids) {
    // A keyframe without a path copies to one without a path.
    if (!value) return nullptr;
    return std::make_unique<BezierCurve>(*value, createNewGuids);
}

void StoreSamplerValue(engine::FieldVisitor& v, std::string_view name, float& value) {
    v.Field(name, value);
}

void StoreSamplerValue(engine::FieldVisitor& v, std::string_view name, engine::Color& value) {
    v.Field(name, value);
}

void StoreSamplerValue(engine::FieldVisitor& v, std::string_view name, std::unique_ptr<BezierCurve>& value) {
    // The record needs an object to visit, so a null value becomes an empty path, on writing as
    // well as reading.
    if (!value) value = std::make_unique<BezierCurve>();
    v.Record(name, [&value](engine::FieldVisitor& c) { value->StoredFields(c); });
}

// The type is lost in `void*`, so callers must pass the address of the concrete keyframe type.
SelectableGUID IssueSamplerGUID(Curve3D& curve, void* object) {
    return curve.guidFactory.IssueGUID(object);
}

void ForgetSamplerGUID(Curve3D& curve, SelectableGUID guid) {
    curve.guidFactory.Objects.erase(guid.id);
}

const BezierCurve& PositionCurveOf(const Curve3D& curve) {
    return *curve.positionCurve;
}

Curve3D& RequireSamplerCurve(Curve3D* curve, const char* operation) {
    if (!curve) throw std::logic_error(std::string("Sampler: ") + operation + " needs a curve component");
    return *curve;
}

}  // namespace Marrowby::Quillon
