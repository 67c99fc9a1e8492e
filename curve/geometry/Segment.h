#pragma once

#include <cstddef>
#include <vector>

#include "curve/geometry/PointOnCurve.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

class BezierCurve;

// The arc-length samples of one Bezier segment of a path.
class Segment {
public:
    std::vector<PointOnCurve> samples;  // by time, the first at time 0
    float length = 0;                   // sum of the straight distances between consecutive samples
    float cummulativeLength = -1;       // start of the path to the end of this segment; -1 until computed

    Segment(const BezierCurve& owner, int segmentIndex, bool isLastSegment);

    // Samples the segment again, `samplesPerSegment` of the owner's component evenly in time.
    // `isLastSegment` does not change the result.
    void Recalculate(const BezierCurve& owner, int segmentIndex, bool isLastSegment);

    void AddLength(int segmentIndex, float time, float length, engine::Vector3 position,
                   engine::Vector3 tangent);

    // The time at a distance within the segment, interpolated between the samples around it; `lowerPoint`
    // and `lowerReference` are the sample at or below the distance and its reference.
    float GetTimeAtLength(float length, const PointOnCurve*& lowerPoint,
                          engine::Vector3& lowerReference) const;

    // The distance within the segment at a time.
    float GetDistanceAtTime(float time) const;

private:
    std::ptrdiff_t ProportionalPlace(float part, float whole) const;
};

}  // namespace Marrowby::Quillon
