#pragma once

#include <cstddef>
#include <vector>

#include "curve/geometry/PointOnCurve.h"
#include "curve/geometry/UpperBound.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

class BezierCurve;

// The arc-length samples of one Bezier segment of a path.
class Segment {
public:
    std::vector<PointOnCurve> samples;  // by time, the first at time 0
    float length = 0;                   // sum of the straight distances between consecutive samples
    float cummulativeLength = -1;       // start of the path to the end of this segment; -1 until computed
    // Where the searches start, set with the samples: the spans between them, in all and per unit of length.
    float spans = 0;
    float spansPerLength = 0;

    Segment(const BezierCurve& owner, int segmentIndex, bool isLastSegment);

    // Samples the segment again, `samplesPerSegment` of the owner's component evenly in time.
    // `isLastSegment` does not change the result.
    void Recalculate(const BezierCurve& owner, int segmentIndex, bool isLastSegment);

    void AddLength(int segmentIndex, float time, float length, engine::Vector3 position,
                   engine::Vector3 tangent);

    // The time at a distance within the segment, interpolated between the samples around it; `lowerPoint`
    // and `lowerReference` are the sample at or below the distance and its reference. Always inline: it
    // starts the point-at-distance query, where a call would put every vector register through memory.
    [[gnu::always_inline]] float GetTimeAtLength(float length_, const PointOnCurve*& lowerPoint,
                                                 engine::Vector3& lowerReference) const {
        if (length_ < 0 || length_ > length) ThrowOutOfBounds();
        if (length_ < samples.at(0).distanceFromStartOfSegment) ThrowNoPointAtZero();
        // The first sample beyond the length, looked for where it would be if the segment ran at an even
        // speed.
        const auto upper =
            UpperBoundNear(samples.begin() + 1, samples.end(), EvenPlace(length_, spansPerLength), length_,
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

    // The distance within the segment at a time in [0, 1].
    float GetDistanceAtTime(float time) const {
        if (!(0 <= time && time <= 1)) ThrowOutOfBounds();
        if (time < samples.at(0).time) ThrowNoPointAtZero();
        return DistanceAtCheckedTime(time);
    }
    // GetDistanceAtTime for a time that its checks pass, for callers that made them in one go.
    float DistanceAtCheckedTime(float time) const {
        // The samples lie evenly in time, so the proportional place is the one, up to rounding. With the time
        // in [0, 1] the place converts as it is.
        const auto upper =
            UpperBoundNear(samples.begin() + 1, samples.end(), static_cast<std::ptrdiff_t>(time * spans),
                           time, [](const PointOnCurve& p) { return p.time; });
        if (upper != samples.end()) {
            const PointOnCurve& lower = *(upper - 1);
            float fraction = (time - lower.time) / (upper->time - lower.time);
            return engine::Mathf::LerpUnclamped(lower.distanceFromStartOfSegment,
                                                upper->distanceFromStartOfSegment, fraction);
        }
        return samples.back().distanceFromStartOfSegment;
    }

private:
    [[noreturn]] static void ThrowOutOfBounds();
    [[noreturn]] static void ThrowNoPointAtZero();
};

}  // namespace Marrowby::Quillon
