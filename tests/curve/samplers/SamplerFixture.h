#pragma once

#include <memory>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"
#include "curve/samplers/KeyframeInterpolationMode.h"
#include "tests/curve/PathBuilder.h"

namespace curve_test {

using Marrowby::Quillon::KeyframeInterpolationMode;

// Straight, evenly timed paths: distance along a segment is proportional to its time, so keyframe
// distances come back exactly.
// Open along x, two segments of 5: length 10.
inline BezierCurve& OpenTen(Curve3D& curve) {
    return BuildPath(curve, Polyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false));
}

// A square of side 2.5 in the x-z plane: a closed loop of length 10, the closing segment from 7.5 on.
inline BezierCurve& LoopTen(Curve3D& curve) {
    return BuildPath(curve, Polyline({{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}, {0, 0, 2.5f}}, true), true);
}

// Appends a keyframe of `sampler` at `distance` with `value`, placed and sorted.
template <class Sampler, class Value>
typename Sampler::Point& AddKeyframe(Sampler& sampler, Curve3D& curve, float distance, Value value,
                                     KeyframeInterpolationMode mode = KeyframeInterpolationMode::Linear) {
    auto point = std::make_unique<typename Sampler::Point>();
    point->Construct(sampler, curve);
    point->value = std::move(value);
    point->interpolationMode = mode;
    auto& added = *point;
    sampler.points.push_back(std::move(point));
    added.SetDistance(distance, *curve.positionCurve, true);
    return added;
}

}  // namespace curve_test
