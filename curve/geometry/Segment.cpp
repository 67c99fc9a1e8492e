#include "curve/geometry/Segment.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/UpperBound.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Vector3;

namespace {
constexpr const char* LENGTH_OUT_OF_BOUNDS = "Length out of bounds";
constexpr const char* NO_POINT_AT_ZERO = "Should always have a point at 0.0";
}  // namespace

// Where among the samples after the first the one beyond `part` of `whole` lies when they are spread
// evenly: the search for it starts there.
std::ptrdiff_t Segment::ProportionalPlace(float part, float whole) const {
    const float spans = static_cast<float>(samples.size() - 1);
    const float place = part / whole * spans;
    // Also a NaN place (an empty segment) starts at the first.
    return place > 0 ? static_cast<std::ptrdiff_t>(std::min(place, spans)) : 0;
}

Segment::Segment(const BezierCurve& owner, int segmentIndex, bool isLastSegment) {
    Recalculate(owner, segmentIndex, isLastSegment);
}

void Segment::Recalculate(const BezierCurve& owner, int segmentIndex, bool /*isLastSegment*/) {
    samples.clear();
    const int last = owner.RequireOwner("sample a segment").samplesPerSegment - 1;
    samples.reserve(last > 0 ? last + 1 : 1);

    // Read once: every sample of the segment is evaluated from the same four points.
    const std::array<Vector3, 4> controlPoints = owner.GetSegmentControlPoints(segmentIndex);
    Vector3 previous = BezierCurve::PositionOnSegment(controlPoints, 0);
    AddLength(segmentIndex, 0, 0, previous, BezierCurve::TangentOnSegment(controlPoints, 0));
    float distance = 0;
    for (int i = 1; i <= last; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(last);
        Vector3 position = BezierCurve::PositionOnSegment(controlPoints, t);
        distance += Vector3::Distance(previous, position);
        AddLength(segmentIndex, t, distance, position, BezierCurve::TangentOnSegment(controlPoints, t));
        previous = position;
    }
    length = distance;
}

void Segment::AddLength(int segmentIndex, float time, float length_, Vector3 position, Vector3 tangent) {
    samples.emplace_back(time, length_, position, segmentIndex, tangent);
}

float Segment::GetTimeAtLength(float length_, const PointOnCurve*& lowerPoint,
                               Vector3& lowerReference) const {
    if (length_ < 0 || length_ > length) throw std::invalid_argument(LENGTH_OUT_OF_BOUNDS);
    if (length_ < samples.at(0).distanceFromStartOfSegment) throw std::runtime_error(NO_POINT_AT_ZERO);
    // The first sample beyond the length, looked for where it would be if the segment ran at an even
    // speed.
    const auto upper =
        UpperBoundNear(samples.begin() + 1, samples.end(), ProportionalPlace(length_, length), length_,
                       [](const PointOnCurve& p) { return p.distanceFromStartOfSegment; });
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
    if (time < 0 || time > 1) throw std::invalid_argument(LENGTH_OUT_OF_BOUNDS);
    if (time < samples.at(0).time) throw std::runtime_error(NO_POINT_AT_ZERO);
    // The samples lie evenly in time, so the proportional place is the one, up to rounding.
    const auto upper = UpperBoundNear(samples.begin() + 1, samples.end(), ProportionalPlace(time, 1), time,
                                      [](const PointOnCurve& p) { return p.time; });
    if (upper != samples.end()) {
        const PointOnCurve& lower = *(upper - 1);
        float fraction = (time - lower.time) / (upper->time - lower.time);
        return engine::Mathf::LerpUnclamped(lower.distanceFromStartOfSegment,
                                            upper->distanceFromStartOfSegment, fraction);
    }
    return samples.back().distanceFromStartOfSegment;
}

}  // namespace Marrowby::Quillon
