/*
 * Checks the search for the place on a Bezier path nearest to a point or to an infinite line.
 * ToPoint and ToLine turn the searches' output arguments into a Found, which is compared with a
 * known segment and time. Mostly the target is made by evaluating the path at that segment and
 * time, so the path supplies its own expected answer. The last test goes through a component on a
 * moved, turned and scaled object, where points and lines are in world space but distances stay
 * local.
 */
#include <gtest/gtest.h>

#include <optional>

#include "curve/geometry/ClosestPointOnCurve.h"
#include "curve/geometry/ClosestPointOnCurveToLine.h"
#include "curve/geometry/Curve3D.h"
#include "curve/mesh/TransformBlob.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "tests/curve/PathBuilder.h"

namespace {

using namespace curve_test;
using engine::Quaternion;
using Marrowby::Quillon::ClosestPointOnCurve;
using Marrowby::Quillon::ClosestPointOnCurveToLine;
using Marrowby::Quillon::PointOnCurve;
using Marrowby::Quillon::TransformBlob;

// Two bent segments, neither straight nor evenly timed.
BezierCurve& Bent(Curve3D& curve) {
    return BuildPath(curve, {{{0, 0, 0}, {-1, 0, 0}, {1, 2, 0}},
                             {{4, 0, 1}, {3, -1, 0}, {5, 1, 0}},
                             {{6, 2, 2}, {5, 2, 3}, {7, 2, 1}}});
}

// The starting -7 differs from the -1 and 0 that a search reports when it finds nothing, so an
// output that was left unwritten shows up as a failure.
struct Found {
    int segment = -7;
    float time = -7;
};

Found ToPoint(const BezierCurve& path, Vector3 point) {
    Found f;
    ClosestPointOnCurve::GetClosestPoint(path, point, f.segment, f.time);
    return f;
}

// Without a blob the line is given in the path's own coordinates; with one it is given in world
// space.
Found ToLine(const BezierCurve& path, Vector3 a, Vector3 b, const TransformBlob* blob = nullptr) {
    Found f;
    ClosestPointOnCurveToLine::GetClosestPointToLine(path, a, b, f.segment, f.time, blob);
    return f;
}

TEST(ClosestPoint, PointsOnAndOffThePath) {
    Curve3D curve;
    const BezierCurve& path = Bent(curve);
    struct Case {
        const char* name;
        Vector3 point;
        int segment;
        float time;
    };
    // Points past either end must settle on the end itself, at time 0 or 1, and not on an
    // extrapolated time.
    const Case cases[] = {
        {"on segment 0", path.GetSegmentPositionAtTime(0, 0.3f), 0, 0.3f},
        {"on segment 1", path.GetSegmentPositionAtTime(1, 0.8f), 1, 0.8f},
        // The later segment's time 0 is only as near as the earlier one's time 1.
        {"on the joint", path.GetSegmentPositionAtTime(1, 0), 0, 1},
        {"beyond the end", {9, 3, 1}, 1, 1},
        {"before the start", {-3, -1, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Found f = ToPoint(path, c.point);
        EXPECT_EQ(f.segment, c.segment);
        EXPECT_NEAR(f.time, c.time, 1e-4f);
    }

    // A straight segment with even handles: every Newton run lands on 1/3 in one step.
    Curve3D straight;
    Found third = ToPoint(BuildPath(straight, Polyline({{0, 0, 0}, {3, 0, 0}}, false)), {1, 5, 0});
    EXPECT_EQ(third.segment, 0);
    // Exact comparison works because the double result 1/3, narrowed to float, is the same value
    // as this cast. The height of 5 adds a constant to the squared distance and does not move the
    // minimum.
    EXPECT_EQ(third.time, static_cast<float>(1.0 / 3.0));

    // No segments, no candidate.
    Curve3D single;
    BezierCurve& alone = *single.positionCurve;
    // A segment needs two neighbouring groups, so a path cut down to one group has none.
    alone.PointGroups.pop_back();
    Found none = ToPoint(alone, {1, 1, 1});
    EXPECT_EQ(none.segment, -1);
    EXPECT_EQ(none.time, 0);
    none = ToLine(alone, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(none.segment, -1);
    EXPECT_EQ(none.time, 0);
}

TEST(ClosestPoint, CoefficientsOfTheSquaredDistance) {
    // B(t) = (3t, 0, 0) from the origin, point (1, 5, 0): S(t) = 9t^2 - 6t + 26.
    ClosestPointOnCurve::Coefs c =
        ClosestPointOnCurve::GetSqrDistCoefs({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 5, 0});
    EXPECT_DOUBLE_EQ(c.a, 0);
    EXPECT_DOUBLE_EQ(c.d, 0);
    EXPECT_DOUBLE_EQ(c.e, 9);
    EXPECT_DOUBLE_EQ(c.f, -6);
    EXPECT_DOUBLE_EQ(c.g, 26);
    // (3t - 1)^2 + 5^2 gives the polynomial above, and its second derivative is 2 * 9 = 18.
    EXPECT_DOUBLE_EQ(c.eDer2, 18);
    // The derivative is 18t - 6, so one step from 0.9 gives 0.9 - 10.2 / 18 = 1/3. A quadratic
    // needs no second step.
    EXPECT_DOUBLE_EQ(ClosestPointOnCurve::NewtonsMethod(0.9, c), 1.0 / 3.0);
}

TEST(ClosestPoint, LinesThroughThePath) {
    Curve3D curve;
    const BezierCurve& path = Bent(curve);
    struct Case {
        int segment;
        float time;
        Vector3 direction;
    };
    const Case cases[] = {{0, 0.4f, {0, 0, 1}}, {1, 0.25f, {1, 1, 0}}, {1, 0.9f, {-0.3f, 0.2f, 1}}};
    for (const Case& c : cases) {
        // The sum labels the case: 0.4, 1.25 and 1.9 each name a segment and a time.
        SCOPED_TRACE(c.segment + c.time);
        const Vector3 through = path.GetSegmentPositionAtTime(c.segment, c.time);
        // The line is infinite: a stretch far to one side still finds the point.
        Found f = ToLine(path, through + c.direction * 3, through + c.direction * 5);
        EXPECT_EQ(f.segment, c.segment);
        EXPECT_NEAR(f.time, c.time, 1e-3f);
    }
}

TEST(ClosestPoint, TheComponentWorksInWorldSpace) {
    engine::World world;
    engine::GameObject& go = world.CreateGameObject("Track");
    go.transform().SetPosition({10, -2, 3});
    go.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // The scale is even, so the nearest point is the same in local and world space. An uneven
    // scale would bend right angles and could make another point the nearest.
    go.transform().SetLocalScale({2, 2, 2});
    auto& curve = go.AddComponent<Curve3D>();
    const BezierCurve& path = Bent(curve);

    const PointOnCurve target = curve.GetPointAtDistanceAlongCurve(3);
    // Off the path along its reference, so the nearest point is still the one at distance 3.
    const Vector3 near = target.position + target.reference * 0.2f;
    PointOnCurve closest = curve.GetClosestPointOnCurve(near);
    // The distance is in local units: 3 here, although the doubled track is about 6 long up to
    // this point in the world.
    EXPECT_NEAR(closest.distanceFromStartOfCurve, 3, 1e-3f);
    EXPECT_VEC_NEAR(closest.position, target.position, 1e-3f);
    EXPECT_VEC_NEAR(closest.tangent, target.tangent, 1e-3f);
    EXPECT_VEC_NEAR(curve.GetClosestPositionOnCurve(near), target.position, 1e-3f);

    // A world-space pick ray against the path through a blob of the component's object.
    const TransformBlob blob(go.transform(), std::nullopt, &curve);
    const Vector3 through = go.transform().TransformPoint(path.GetSegmentPositionAtTime(1, 0.6f));
    // The two ends lie evenly on both sides of the path point, so the line runs exactly through it
    // and the expected time is known.
    Found f = ToLine(path, through + Vector3(0, 1, 0.2f), through - Vector3(0, 1, 0.2f), &blob);
    EXPECT_EQ(f.segment, 1);
    EXPECT_NEAR(f.time, 0.6f, 1e-3f);
}

}  // namespace
