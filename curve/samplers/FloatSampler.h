#pragma once

#include <string>

#include "curve/samplers/SamplerPoint.h"
#include "curve/samplers/ValueSampler.h"

namespace Marrowby::Quillon {

class FloatSamplerPoint : public SamplerPoint<float, FloatSamplerPoint> {};

// A float profile (size, rotation in degrees, arc, thickness) with the range its values may take.
class FloatSampler : public ValueSampler<float, FloatSamplerPoint> {
public:
    float minValue;
    float maxValue;

    FloatSampler(std::string label, float defaultValue, Curve3DEditMode editMode, float minValue_,
                 float maxValue_);
    FloatSampler(const FloatSampler& source, bool createNewGuids, Curve3D* curve);

    float Lerp(const float& a, const float& b, float t) const override;
    // `f` clamped to [minValue, maxValue].
    float Constrain(float f) const;

    // The distance from the start at which the area under 1 / value reaches `targetAreaUnderCurve`,
    // the inverse values interpolated linearly between keyframes. Tiles laid by it cover stretches
    // proportional to the local size. Keyframe distances are computed afresh.
    float GetDistanceByAreaUnderInverseCurve(float targetAreaUnderCurve, bool isClosedLoop, float curveLength,
                                             const BezierCurve& curve) const;

    void StoredFields(engine::FieldVisitor& v) override;
};

}  // namespace Marrowby::Quillon
