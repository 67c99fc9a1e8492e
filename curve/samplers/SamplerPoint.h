#pragma once

#include <stdexcept>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/SelectableGUID.h"
#include "curve/samplers/ITypedSampler.h"
#include "curve/samplers/ITypedSamplerPoint.h"
#include "curve/samplers/KeyframeInterpolationMode.h"
#include "curve/samplers/SamplerValue.h"
#include "engine/core/Fields.h"

namespace Marrowby::Quillon {

class Curve3D;

// One keyframe of a profile. It is anchored to a (segment, time) of the position path rather than to a
// distance, so it stays on the same piece of track when the path is edited. `SamplerPointType` is the
// concrete keyframe type that derives from this.
//
// Keyframes are held by address (their profile, the open-path list and the identifier factory refer to
// them), so they are neither copied nor moved implicitly.
template <class DataType, class SamplerPointType>
class SamplerPoint : public ITypedSamplerPoint<DataType> {
public:
    DataType value{};
    int segmentIndex = 0;
    float cachedDistance = 0;  // not stored; filled by the profile's CacheDistances
    float time = 0;
    KeyframeInterpolationMode interpolationMode = KeyframeInterpolationMode::Linear;
    SelectableGUID guid;
    ITypedSampler<DataType>* owner = nullptr;  // not stored; set again after loading

    SamplerPoint() = default;
    SamplerPoint(const SamplerPoint&) = delete;
    SamplerPoint& operator=(const SamplerPoint&) = delete;

    // A new keyframe of `owner_` with a new identifier from the component.
    void Construct(ITypedSampler<DataType>& owner_, Curve3D& curve) {
        owner = &owner_;
        guid = IssueSamplerGUID(curve, Self());
    }

    // Copies value (through the owner's CloneValue), anchor and mode from `other`. The identifier is a
    // new one from `curve` when `createNewGuids` is set, else the null one; the cache starts at 0.
    void Construct(const SamplerPoint& other, ITypedSampler<DataType>& owner_, bool createNewGuids,
                   Curve3D* curve) {
        owner = &owner_;
        value = owner_.CloneValue(other.value, createNewGuids);
        segmentIndex = other.segmentIndex;
        time = other.time;
        interpolationMode = other.interpolationMode;
        guid =
            createNewGuids
                ? IssueSamplerGUID(RequireSamplerCurve(curve, "copy a keyframe with new identifiers"), Self())
                : SelectableGUID::Null;
    }

    float GetDistance(const BezierCurve& positionCurve, bool useCachedDistance) const override {
        return useCachedDistance ? cachedDistance
                                 : positionCurve.GetDistanceAtSegmentIndexAndTime(segmentIndex, time);
    }
    float GetDistance(const BezierCurve& positionCurve) const { return GetDistance(positionCurve, false); }

    // Takes the anchor of the point at `distance`; the cache is left alone.
    void SetDistance(float distance, const BezierCurve& curve, bool shouldSort) override {
        PointOnCurve point = curve.GetPointAtDistance(distance, true);
        segmentIndex = point.segmentIndex;
        time = point.time;
        if (!shouldSort) return;
        if (!owner)
            throw std::logic_error(
                "SamplerPoint::SetDistance: sorting needs the keyframe's profile (owner is not set)");
        owner->Sort(curve);
    }

    // False for a keyframe on the closing segment of a loop that has been opened.
    bool IsInsideVisibleCurve(const BezierCurve& curve) const { return segmentIndex < curve.NumSegments(); }

    int SegmentIndex() const override { return segmentIndex; }
    float Time() const override { return time; }
    KeyframeInterpolationMode InterpolationMode() const override { return interpolationMode; }
    void SetInterpolationMode(KeyframeInterpolationMode mode) override { interpolationMode = mode; }
    float CachedDistance() const override { return cachedDistance; }
    void SetCachedDistance(float distance) override { cachedDistance = distance; }
    SelectableGUID GetGUID() const override { return guid; }
    const DataType& Value() const override { return value; }
    void SetValue(DataType newValue) override { value = std::move(newValue); }
    ITypedSampler<DataType>* Owner() const override { return owner; }

    void StoredFields(engine::FieldVisitor& v) {
        StoreSamplerValue(v, "value", value);
        v.Field("segmentIndex", segmentIndex);
        v.Field("time", time);
        v.Field("interpolationMode", interpolationMode);
        v.Record("guid", [this](engine::FieldVisitor& g) { guid.StoredFields(g); });
    }

private:
    // The identifier factory maps to the keyframe as its concrete type.
    SamplerPointType* Self() { return static_cast<SamplerPointType*>(this); }
};

}  // namespace Marrowby::Quillon
