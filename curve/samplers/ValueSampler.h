#pragma once

#include <string>
#include <utility>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Errors.h"
#include "curve/samplers/ITypedValueSampler.h"
#include "curve/samplers/KeyframeInterpolationMode.h"
#include "curve/samplers/Sampler.h"

namespace Marrowby::Quillon {

// A profile that yields a value at every distance: interpolated or held between keyframes, or one
// constant while keyframes are off.
template <class DataType, class SamplerPointType>
class ValueSampler : public Sampler<DataType, SamplerPointType>, public ITypedValueSampler<DataType> {
public:
    using Base = Sampler<DataType, SamplerPointType>;

    DataType constValue{};
    bool _useKeyframes = false;

    ValueSampler(std::string label, Curve3DEditMode editMode, DataType constValue_)
        : Base(std::move(label), editMode), constValue(std::move(constValue_)) {}
    ValueSampler(const ValueSampler& source, bool createNewGuids, Curve3D* curve)
        : Base(source, createNewGuids, curve),
          constValue(this->CloneValue(source.constValue, createNewGuids)),
          _useKeyframes(source._useKeyframes) {}

    // Towards `b` by `t`, with `t` clamped to [0, 1].
    virtual DataType Lerp(const DataType& a, const DataType& b, float t) const = 0;

    // A distance exactly on a keyframe belongs to the span that ends there. On a closed loop whose last
    // keyframe is Linear the seam span interpolates from the last keyframe round to the first. The
    // distance is not wrapped. `useCachedDistance` reads the distances that CacheDistances stored.
    DataType GetValueAtDistance(float distance, const BezierCurve& curve, bool useCachedDistance) const {
        RequireFinite(distance, "ValueSampler::GetValueAtDistance", "distance");
        if (!_useKeyframes) return constValue;
        KeyframeList<SamplerPointType> list = this->GetPoints(curve);
        const size_t n = list.size();
        if (n == 0) return constValue;

        const SamplerPointType& first = list.front();
        const SamplerPointType& last = list.back();
        const bool seamLerp =
            curve.isClosedLoop && last.interpolationMode == KeyframeInterpolationMode::Linear;
        const float firstDistance = first.GetDistance(curve, useCachedDistance);
        if (distance <= firstDistance) {
            if (!seamLerp) return first.value;
            const float tail = curve.GetLength() - last.GetDistance(curve, useCachedDistance);
            return Lerp(last.value, first.value, (distance + tail) / (firstDistance + tail));
        }
        // The span that ends at the first keyframe at or beyond the distance.
        const size_t k = Base::FirstKeyframeWhere(list, [&](const SamplerPointType& keyframe) {
            return distance <= keyframe.GetDistance(curve, useCachedDistance);
        });
        const float lowerDistance = list[k - 1].GetDistance(curve, useCachedDistance);
        if (k < n) {
            const SamplerPointType& lower = list[k - 1];
            if (lower.interpolationMode == KeyframeInterpolationMode::Flat) return lower.value;
            const float upperDistance = list[k].GetDistance(curve, useCachedDistance);
            return Lerp(lower.value, list[k].value,
                        (distance - lowerDistance) / (upperDistance - lowerDistance));
        }
        if (!seamLerp) return last.value;
        const float tail = curve.GetLength() - lowerDistance;
        return Lerp(last.value, first.value, (distance - lowerDistance) / (firstDistance + tail));
    }

    DataType GetInterpolatedValueAtDistance(float distance, const BezierCurve& curve) const override {
        return GetValueAtDistance(distance, curve, false);
    }

    bool UseKeyframes() const override { return _useKeyframes; }
    void SetUseKeyframes(bool value) override { _useKeyframes = value; }
    const DataType& ConstValue() const override { return constValue; }
    void SetConstValue(DataType value) override { constValue = std::move(value); }

    void StoredFields(engine::FieldVisitor& v) override {
        Base::StoredFields(v);
        StoreSamplerValue(v, "constValue", constValue);
        v.Field("_useKeyframes", _useKeyframes);
    }
};

}  // namespace Marrowby::Quillon
