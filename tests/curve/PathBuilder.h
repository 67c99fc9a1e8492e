/*
 * Builds curve paths from plain coordinates for tests and supplies the checks they share. Polyline
 * turns corners into points with handles, and BuildPath installs them in a component and
 * recalculates, so the path it returns can be queried at once. ExpectError and EXPECT_VEC_NEAR
 * compare exceptions and vectors.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointGroup.h"
#include "engine/math/Vector3.h"

namespace curve_test {

using engine::Vector3;
using Marrowby::Quillon::BezierCurve;
using Marrowby::Quillon::Curve3D;
using Marrowby::Quillon::PointGroup;

// One control point with absolute handle positions.
struct GroupPoints {
    Vector3 position, left, right;
};

// Replaces the component's path by one through `groups`, recalculated.
inline BezierCurve& BuildPath(Curve3D& curve, const std::vector<GroupPoints>& groups, bool closed = false) {
    // The component owns the new path; the returned reference must not be used after the component
    // is gone or its path is replaced again.
    curve.positionCurve = std::make_unique<BezierCurve>();
    BezierCurve& path = *curve.positionCurve;
    curve.BindDataToPositionCurve();
    for (const GroupPoints& points : groups) {
        auto group = std::make_unique<PointGroup>(false, curve, &path);
        group->position = points.position;
        // Groups store handles as offsets from the point: a handle at (1, 0, 0) of a point at (2,
        // 0, 0) becomes (-1, 0, 0).
        group->leftTangent = points.left - points.position;
        group->rightTangent = points.right - points.position;
        path.PointGroups.push_back(std::move(group));
    }
    // Set before the recalculation, because closing the loop adds a segment that has to be
    // sampled.
    path.isClosedLoop = closed;
    path.RegenSegmentIndicies();
    path.Recalculate();
    return path;
}

// A corner-to-corner polyline whose handles lie on the chord thirds, so every segment is straight with
// uniform speed: distance along a segment is proportional to its time.
inline std::vector<GroupPoints> Polyline(const std::vector<Vector3>& corners, bool closed) {
    std::vector<GroupPoints> groups;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = corners[i];
        // An open end has no outer neighbour, so the inner one is reflected through it: for
        // corners 0 and 3, the first gets -3, which puts its handles at -1 and 1. An open polyline
        // therefore needs at least two corners.
        Vector3 previous = i > 0 ? corners[i - 1] : (closed ? corners[n - 1] : p - (corners[1] - p));
        Vector3 next = i + 1 < n ? corners[i + 1] : (closed ? corners[0] : p + (p - corners[n - 2]));
        groups.push_back({p, p + (previous - p) / 3.0f, p + (next - p) / 3.0f});
    }
    return groups;
}

// Expects `call` to throw exactly `Error` with exactly `message`.
template <class Error, class Call>
void ExpectError(Call call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "expected " << typeid(Error).name() << " \"" << message << "\"";
    } catch (const std::exception& e) {
        // typeid on the reference gives the dynamic type, so a class derived from Error fails
        // here, although a catch of Error would accept it.
        EXPECT_EQ(typeid(e), typeid(Error)) << "got " << typeid(e).name() << ": " << e.what();
        EXPECT_EQ(std::string(e.what()), message);
    }
}

}  // namespace curve_test

// Evaluates each argument once. A tolerance of 0 asks for an exact match. Write expected values as
// Vector3(1, 2, 3), since the preprocessor would split a bare braced list at its commas.
#define EXPECT_VEC_NEAR(actual, expected, tolerance)                                                        \
    do {                                                                                                    \
        const engine::Vector3 a_ = (actual), e_ = (expected);                                               \
        EXPECT_LE((a_ - e_).Magnitude(), (tolerance))                                                       \
            << "actual (" << a_.x << ", " << a_.y << ", " << a_.z << ") expected (" << e_.x << ", " << e_.y \
            << ", " << e_.z << ")";                                                                         \
    } while (0)
