#pragma once

#include <memory>
#include <string_view>

#include "curve/geometry/SelectableGUID.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace Marrowby::Quillon {

class BezierCurve;
class Curve3D;

// The per-type parts of keyframe handling that the templates cannot write generically: copying a
// value (a cross-section path is deep-copied) and storing it.
float CloneSamplerValue(const float& value, bool createNewGuids);
engine::Color CloneSamplerValue(const engine::Color& value, bool createNewGuids);
std::unique_ptr<BezierCurve> CloneSamplerValue(const std::unique_ptr<BezierCurve>& value,
                                               bool createNewGuids);

void StoreSamplerValue(engine::FieldVisitor& v, std::string_view name, float& value);
void StoreSamplerValue(engine::FieldVisitor& v, std::string_view name, engine::Color& value);
// A path is stored as a nested record; reading makes one when there is none yet.
void StoreSamplerValue(engine::FieldVisitor& v, std::string_view name, std::unique_ptr<BezierCurve>& value);

// A new identifier from the component's factory, registered for `object`.
SelectableGUID IssueSamplerGUID(Curve3D& curve, void* object);
// Drops a deleted object's identifier from the component's map.
void ForgetSamplerGUID(Curve3D& curve, SelectableGUID guid);
// The component's position path.
const BezierCurve& PositionCurveOf(const Curve3D& curve);
// The component, or std::logic_error naming the operation that needed it.
Curve3D& RequireSamplerCurve(Curve3D* curve, const char* operation);

}  // namespace Marrowby::Quillon
