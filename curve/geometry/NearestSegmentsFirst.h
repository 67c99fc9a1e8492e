#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// The box around a segment's control points. The segment lies inside it (the convex hull property), so
// no point of the segment is nearer to anything than the box is.
struct ControlPointBox {
    engine::Vector3 min, max;

    explicit ControlPointBox(const std::array<engine::Vector3, 4>& points) : min(points[0]), max(points[0]) {
        for (const engine::Vector3& p : points) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        }
    }

    // The largest coordinate magnitude, the scale of the rounding in a float evaluation inside the box.
    double Scale() const {
        return std::max({std::fabs(min.x), std::fabs(min.y), std::fabs(min.z), std::fabs(max.x),
                         std::fabs(max.y), std::fabs(max.z)});
    }
};

// A squared distance that no candidate of a segment can undercut, given the distance from its box in
// double precision: lowered by a margin far above the rounding of the float evaluation and distance, so
// that skipping a segment never changes the answer. Zero when it is not a number.
inline float SafeLowerBound(double boxDistance, double scale) {
    const double lowered = std::max(0.0, boxDistance * (1 - 1e-5) - 1e-5 * (scale + 1));
    const float bound = static_cast<float>(lowered * lowered);
    return bound >= 0 ? bound : 0;
}

// The minimum of every segment's candidates with the plain search's tie rule (the earliest segment
// wins a tie, and `search` keeps its own earliest candidate), searching only segments whose box can
// hold a point as near as the best one so far. The segment of the nearest box goes first: it mostly
// holds the answer, so the rest are skipped at once. Skipping never changes the result, as the best
// distance only shrinks.
// `lowerBound(i)` is SafeLowerBound of segment i; `search(i, time)` returns the best squared distance of
// segment i with its time in `time`, the largest float when no candidate is a number.
template <class LowerBound, class Search>
void SearchNearestSegmentsFirst(int segments, LowerBound lowerBound, Search search, int& resultSegmentIndex,
                                float& resultTime) {
    resultSegmentIndex = -1;
    resultTime = 0;
    if (segments <= 0) return;
    std::vector<float> bounds(static_cast<size_t>(segments));
    int nearest = 0;
    for (int i = 0; i < segments; ++i) {
        bounds[static_cast<size_t>(i)] = lowerBound(i);
        if (bounds[static_cast<size_t>(i)] < bounds[static_cast<size_t>(nearest)]) nearest = i;
    }

    float best = std::numeric_limits<float>::max();
    auto visit = [&](int i) {
        if (bounds[static_cast<size_t>(i)] > best) return;
        float time = 0;
        const float sqrDist = search(i, time);
        const bool found = sqrDist < std::numeric_limits<float>::max();
        if (found && (sqrDist < best || (sqrDist == best && i < resultSegmentIndex))) {
            best = sqrDist;
            resultSegmentIndex = i;
            resultTime = time;
        }
    };
    visit(nearest);
    for (int i = 0; i < segments; ++i)
        if (i != nearest) visit(i);
}

}  // namespace Marrowby::Quillon
