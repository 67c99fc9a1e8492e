#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// The box around a segment's control points. The segment lies inside it (the convex hull property), so
// no point of the segment is nearer to anything than the box is.
struct ControlPointBox {
    engine::Vector3 min, max;

    explicit ControlPointBox(const engine::Vector3 (&points)[4]) : min(points[0]), max(points[0]) {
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
// wins a tie, and `search` keeps its own earliest candidate), visiting segments from the nearest box
// on and stopping at the first box that cannot hold a point as near as the best one so far.
// `lowerBound(i)` is SafeLowerBound of segment i; `search(i, time)` returns the best squared distance of
// segment i with its time in `time`, the largest float when no candidate is a number.
template <class LowerBound, class Search>
void SearchNearestSegmentsFirst(int segments, LowerBound lowerBound, Search search, int& resultSegmentIndex,
                                float& resultTime) {
    struct Entry {
        float bound;
        int segment;
    };
    std::vector<Entry> order(static_cast<size_t>(std::max(segments, 0)));
    for (int i = 0; i < segments; ++i) order[static_cast<size_t>(i)] = {lowerBound(i), i};
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return a.bound < b.bound || (a.bound == b.bound && a.segment < b.segment);
    });

    float best = std::numeric_limits<float>::max();
    resultSegmentIndex = -1;
    resultTime = 0;
    for (const Entry& entry : order) {
        if (entry.bound > best) break;
        float time = 0;
        const float sqrDist = search(entry.segment, time);
        const bool found = sqrDist < std::numeric_limits<float>::max();
        if (found && (sqrDist < best || (sqrDist == best && entry.segment < resultSegmentIndex))) {
            best = sqrDist;
            resultSegmentIndex = entry.segment;
            resultTime = time;
        }
    }
}

}  // namespace Marrowby::Quillon
