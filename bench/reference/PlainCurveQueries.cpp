/*
 * Answers questions about a path by walking its segments in order: the point at a distance, the
 * distance at a segment index and time, the place nearest to a point or a line, and a keyframed
 * value. The helpers convert between distance and time through a segment's stored samples, while
 * positions and tangents come from its control points. No state is kept between calls, but the
 * segments and their samples must already be filled in.
 */
#include "bench/reference/PlainCurveQueries.h"

#include <limits>

#include "curve/geometry/ClosestPointOnCurve.h"
#include "curve/geometry/ClosestPointOnCurveToLine.h"
#include "curve/geometry/Segment.h"
#include "curve/geometry/Utils.h"
#include "engine/math/Mathf.h"

namespace plain {

using engine::Vector3;
using Marrowby::Quillon::ClosestPointOnCurve;
using Marrowby::Quillon::ClosestPointOnCurveToLine;
using Marrowby::Quillon::KeyframeInterpolationMode;
using Marrowby::Quillon::Segment;

namespace {

// de Casteljau over the control points 3s .. 3s + 3, each looked up by its virtual index.
Vector3 PositionAtTime(const BezierCurve& path, int s, float t) {
    Vector3 p[4];
    for (int k = 0; k < 4; ++k) p[k] = path[3 * s + k];
    for (int level = 3; level > 0; --level)
        for (int k = 0; k < level; ++k) p[k] = Vector3::Lerp(p[k], p[k + 1], t);
    return p[0];
}

// Runs de Casteljau on the differences between neighbouring control points. The derivative's
// constant factor of 3 is left out, since normalising cancels it.
Vector3 TangentAtTime(const BezierCurve& path, int s, float t) {
    Vector3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = path[3 * s + k + 1] - path[3 * s + k];
    for (int level = 2; level > 0; --level)
        for (int k = 0; k < level; ++k) p[k] = Vector3::Lerp(p[k], p[k + 1], t);
    return p[0].Normalized();
}

// Interpolates between the first sample strictly beyond length and the one before it, which lower
// then points to inside the segment. With sample distances 0, 2, 2, 5 and length 2, the pair is
// the second 2 and 5, so equal neighbours do not cause a division by zero.
float TimeAtLength(const Segment& segment, float length, const PointOnCurve*& lower) {
    const auto& samples = segment.samples;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].distanceFromStartOfSegment > length) {
            lower = &samples[i - 1];
            float fraction = (length - lower->distanceFromStartOfSegment) /
                             (samples[i].distanceFromStartOfSegment - lower->distanceFromStartOfSegment);
            return engine::Mathf::Lerp(lower->time, samples[i].time, fraction);
        }
    }
    // At or past the last sample the end time is returned, yet lower is the sample before it. With
    // fewer than two samples at() throws.
    lower = &samples.at(samples.size() - 2);
    return samples.back().time;
}

float DistanceAtTime(const Segment& segment, float time) {
    const auto& samples = segment.samples;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].time > time) {
            const PointOnCurve& lower = samples[i - 1];
            float fraction = (time - lower.time) / (samples[i].time - lower.time);
            return engine::Mathf::LerpUnclamped(lower.distanceFromStartOfSegment,
                                                samples[i].distanceFromStartOfSegment, fraction);
        }
    }
    return samples.back().distanceFromStartOfSegment;
}

float StartOfSegment(const BezierCurve& path, int s) {
    return s > 0 ? path.segments[static_cast<size_t>(s - 1)].cummulativeLength : 0.0f;
}

}  // namespace

PointOnCurve PointAtDistance(const BezierCurve& path, float distance, bool needsTangent) {
    const float length = path.GetLength();
    // A closed loop wraps only distances outside 0 to length, so exactly length stays at the end
    // of the path instead of jumping to the start.
    float remaining = path.isClosedLoop && (distance < 0 || distance > length)
                          ? Marrowby::Quillon::Utils::ModFloat(distance, length)
                          : engine::Mathf::Clamp(distance, 0.0f, length);
    for (int s = 0; s < static_cast<int>(path.segments.size()); ++s) {
        const Segment& segment = path.segments[static_cast<size_t>(s)];
        // Strictly less, so a joint belongs to the segment that starts there: with lengths 4 and
        // 6, distance 4 leaves 0 and lands at the start of segment 1, while 10 drops out of the
        // loop.
        if (remaining < segment.length) {
            const PointOnCurve* lower = nullptr;
            float time = TimeAtLength(segment, remaining, lower);
            PointOnCurve point(time, remaining, PositionAtTime(path, s, time), s,
                               needsTangent ? TangentAtTime(path, s, time) : Vector3::zero());
            point.distanceFromStartOfCurve = remaining + StartOfSegment(path, s);
            point.CalculateReference(*lower, lower->reference, path);
            return point;
        }
        remaining -= segment.length;
    }
    // Reached at the full length, or when rounding in the subtractions leaves a little over. The
    // last sample's reference is taken as it stands.
    const int last = path.NumSegments() - 1;
    const Segment& segment = path.segments.at(static_cast<size_t>(last));
    PointOnCurve point(1, segment.length, PositionAtTime(path, last, 1), last,
                       needsTangent ? TangentAtTime(path, last, 1) : Vector3::zero());
    point.distanceFromStartOfCurve = segment.length + StartOfSegment(path, last);
    point.reference = segment.samples.back().reference;
    return point;
}

float DistanceAtSegmentIndexAndTime(const BezierCurve& path, int segmentIndex, float time) {
    // One past the last segment at time 0 means the end of the path: with three segments, index 3
    // is accepted here, where at() below would throw.
    if (time == 0 && segmentIndex == static_cast<int>(path.segments.size())) return path.GetLength();
    return DistanceAtTime(path.segments.at(static_cast<size_t>(segmentIndex)), time) +
           StartOfSegment(path, segmentIndex);
}

void ClosestPoint(const BezierCurve& path, Vector3 point, int& segmentIndex, float& time) {
    float minSqrDist = std::numeric_limits<float>::max();
    segmentIndex = -1;
    time = 0;
    auto check = [&](int s, float t) {
        const float sqrDist = (PositionAtTime(path, s, t) - point).SqrMagnitude();
        if (sqrDist < minSqrDist) {
            minSqrDist = sqrDist;
            segmentIndex = s;
            time = t;
        }
    };
    for (int s = 0; s < path.NumSegments(); ++s) {
        const auto coefs = ClosestPointOnCurve::GetSqrDistCoefs(path[3 * s], path[3 * s + 1], path[3 * s + 2],
                                                                path[3 * s + 3], point);
        for (int j = 0; j <= ClosestPointOnCurve::pointCount; ++j) {
            const float start = static_cast<float>(j) / static_cast<float>(ClosestPointOnCurve::pointCount);
            check(s, engine::Mathf::Clamp01(
                         static_cast<float>(ClosestPointOnCurve::NewtonsMethod(start, coefs))));
        }
        // The nearest point may be an end where the distance is not stationary, which Newton's
        // method need not find, so both ends are tried.
        check(s, 0);
        check(s, 1);
    }
}

void ClosestPointToLine(const BezierCurve& path, Vector3 lineStart, Vector3 lineEnd, int& segmentIndex,
                        float& time, const Marrowby::Quillon::TransformBlob* blob) {
    using Line = ClosestPointOnCurveToLine;
    // A null blob leaves the path in its own space. Otherwise control points and evaluated
    // positions are both mapped, so distances are measured in the line's space.
    auto mapped = [blob](Vector3 p) { return blob ? blob->TransformPoint(p) : p; };
    float bestSqrDist = std::numeric_limits<float>::max();
    segmentIndex = -1;
    time = 0;
    for (int s = 0; s < path.NumSegments(); ++s) {
        const auto coefs =
            Line::GetCoefs(mapped(path[3 * s]), mapped(path[3 * s + 1]), mapped(path[3 * s + 2]),
                           mapped(path[3 * s + 3]), lineStart, lineEnd);
        for (int l = 0; l <= Line::linePoints; ++l) {
            for (int m = 0; m <= Line::curvePoints; ++m) {
                const Line::Vec2 result = Line::NewtonsMethod(
                    {static_cast<double>(l) / Line::linePoints, static_cast<double>(m) / Line::curvePoints},
                    coefs);
                const float t = engine::Mathf::Clamp01(static_cast<float>(result.y));
                // Unlike the curve time, the line parameter is not clamped, so the line runs on
                // beyond its two points: 2 is one full length past lineEnd.
                const Vector3 onLine = lineStart + (lineEnd - lineStart) * static_cast<float>(result.x);
                const float sqrDist = (mapped(PositionAtTime(path, s, t)) - onLine).SqrMagnitude();
                if (sqrDist < bestSqrDist) {
                    bestSqrDist = sqrDist;
                    segmentIndex = s;
                    time = t;
                }
            }
        }
    }
}

// Expects keys in rising order of distance. On a closed loop whose last key is linear, the stretch
// over the seam is one interval from the last key to the first. With length 10 and keys at 2 and
// 8, tail is 2: distance 9 gives (9 - 8) / 4 = 0.25 and distance 1 gives (1 + 2) / 4 = 0.75.
float ValueAtDistance(const Marrowby::Quillon::FloatSampler& sampler, float distance, const BezierCurve& path,
                      bool useCachedDistance) {
    if (!sampler._useKeyframes) return sampler.constValue;
    auto list = sampler.GetPoints(path);
    const size_t n = list.size();
    if (n == 0) return sampler.constValue;
    const auto& first = list.front();
    const auto& last = list.back();
    const bool seamLerp = path.isClosedLoop && last.interpolationMode == KeyframeInterpolationMode::Linear;
    const float firstDistance = first.GetDistance(path, useCachedDistance);
    if (distance <= firstDistance) {
        if (!seamLerp) return first.value;
        const float tail = path.GetLength() - last.GetDistance(path, useCachedDistance);
        return sampler.Lerp(last.value, first.value, (distance + tail) / (firstDistance + tail));
    }
    float lowerDistance = firstDistance;
    for (size_t k = 1; k < n; ++k) {
        const float upperDistance = list[k].GetDistance(path, useCachedDistance);
        // Distance is above lowerDistance here, so the division below cannot be by zero even if
        // keys coincide. A flat key holds up to and including the next key's distance.
        if (distance <= upperDistance) {
            const auto& lower = list[k - 1];
            if (lower.interpolationMode == KeyframeInterpolationMode::Flat) return lower.value;
            return sampler.Lerp(lower.value, list[k].value,
                                (distance - lowerDistance) / (upperDistance - lowerDistance));
        }
        lowerDistance = upperDistance;
    }
    if (!seamLerp) return last.value;
    const float tail = path.GetLength() - lowerDistance;
    return sampler.Lerp(last.value, first.value, (distance - lowerDistance) / (firstDistance + tail));
}

}  // namespace plain
