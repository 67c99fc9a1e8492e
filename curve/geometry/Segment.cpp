#include "curve/geometry/Segment.h"

#include <algorithm>
#include <stdexcept>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Vector3;

namespace {
constexpr const char* kLengthOutOfBounds = "Length out of bounds";
constexpr const char* kNoPointAtZero = "Should always have a point at 0.0";
}  // namespace

Segment::Segment(const BezierCurve& owner, int segmentIndex, bool isLastSegment) {
    Recalculate(owner, segmentIndex, isLastSegment);
}

void Segment::Recalculate(const BezierCurve& owner, int segmentIndex, bool /*isLastSegment*/) {
    samples.clear();
    const int last = owner.RequireOwner("sample a segment").samplesPerSegment - 1;
    samples.reserve(last > 0 ? last + 1 : 1);

    Vector3 previous = owner.GetSegmentPositionAtTime(segmentIndex, 0);
    AddLength(segmentIndex, 0, 0, previous, owner.GetSegmentTangentAtTime(segmentIndex, 0));
    float distance = 0;
    for (int i = 1; i <= last; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(last);
        Vector3 position = owner.GetSegmentPositionAtTime(segmentIndex, t);
        distance += Vector3::Distance(previous, position);
        AddLength(segmentIndex, t, distance, position, owner.GetSegmentTangentAtTime(segmentIndex, t));
        previous = position;
    }
    length = distance;
}

void Segment::AddLength(int segmentIndex, float time, float length_, Vector3 position, Vector3 tangent) {
    samples.emplace_back(time, length_, position, segmentIndex, tangent);
}

float Segment::GetTimeAtLength(float length_, const PointOnCurve*& lowerPoint,
                               Vector3& lowerReference) const {
    if (length_ < 0 || length_ > length) throw std::invalid_argument(kLengthOutOfBounds);
    if (length_ < samples.at(0).distanceFromStartOfSegment) throw std::runtime_error(kNoPointAtZero);
    // Distances never fall along the samples, so the first one beyond the length is found by halving.
    const auto upper =
        std::upper_bound(samples.begin() + 1, samples.end(), length_,
                         [](float d, const PointOnCurve& p) { return d < p.distanceFromStartOfSegment; });
    if (upper != samples.end()) {
        const PointOnCurve& lower = *(upper - 1);
        lowerPoint = &lower;
        lowerReference = lower.reference;
        float fraction = (length_ - lower.distanceFromStartOfSegment) /
                         (upper->distanceFromStartOfSegment - lower.distanceFromStartOfSegment);
        return engine::Mathf::Lerp(lower.time, upper->time, fraction);
    }
    // Exactly at the end: the span below the last sample.
    const PointOnCurve& lower = samples.at(samples.size() - 2);
    lowerPoint = &lower;
    lowerReference = lower.reference;
    return samples.back().time;
}

float Segment::GetDistanceAtTime(float time) const {
    if (time < 0 || time > 1) throw std::invalid_argument(kLengthOutOfBounds);
    if (time < samples.at(0).time) throw std::runtime_error(kNoPointAtZero);
    const auto upper = std::upper_bound(samples.begin() + 1, samples.end(), time,
                                        [](float t, const PointOnCurve& p) { return t < p.time; });
    if (upper != samples.end()) {
        const PointOnCurve& lower = *(upper - 1);
        float fraction = (time - lower.time) / (upper->time - lower.time);
        return engine::Mathf::LerpUnclamped(lower.distanceFromStartOfSegment,
                                            upper->distanceFromStartOfSegment, fraction);
    }
    return samples.back().distanceFromStartOfSegment;
}

}  // namespace Marrowby::Quillon
