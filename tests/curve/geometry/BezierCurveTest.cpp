#include "curve/geometry/BezierCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "curve/geometry/Curve3D.h"
#include "tests/curve/PathBuilder.h"

namespace {

using namespace curve_test;
using Marrowby::Quillon::DimensionLockMode;
using Marrowby::Quillon::PointGroupIndex;
using Marrowby::Quillon::PointOnCurve;
using Marrowby::Quillon::Segment;

// Absolute tolerance for values that pass through sampling or interpolation and so gather rounding
// errors.
constexpr float TIGHT = 1e-4f;

// Three corners 2 apart along x: two straight segments, length 4.
std::vector<GroupPoints> StraightAlongX() {
    return Polyline({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, false);
}

// A square of side 2.5 in the x-z plane: four straight segments, length 10.
std::vector<GroupPoints> Square() {
    return Polyline({{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}, {0, 0, 2.5f}}, true);
}

// A virtual index numbers the points along the path, three to a group: the position of group g is
// 3g, its left handle 3g - 1 and its right handle 3g + 1. On this triangle 8 = 3 * 3 - 1 would be
// the left handle of a group 3, which wraps to group 0.
TEST(BezierCurveIndices, VirtualIndicesMapToGroupsAndTypes) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, true), true);
    struct Case {
        int index, group;
        PointGroupIndex type;
    };
    const Case cases[] = {
        {-1, 0, PointGroupIndex::LeftTangent}, {0, 0, PointGroupIndex::Position},
        {1, 0, PointGroupIndex::RightTangent}, {2, 1, PointGroupIndex::LeftTangent},
        {3, 1, PointGroupIndex::Position},     {4, 1, PointGroupIndex::RightTangent},
        {5, 2, PointGroupIndex::LeftTangent},  {6, 2, PointGroupIndex::Position},
        {7, 2, PointGroupIndex::RightTangent}, {8, 0, PointGroupIndex::LeftTangent},  // closing segment wraps
        {9, 0, PointGroupIndex::Position},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(path.GetPointGroupIndex(c.index), c.group);
        EXPECT_EQ(path.GetPointTypeByIndex(c.index), c.type);
        EXPECT_EQ(&path.GetPointGroupByIndex(c.index), path.PointGroups[c.group].get());
        // The parent is the index of the group's own position after wrapping, so 8 and 9 both give
        // 0.
        EXPECT_EQ(path.GetParentVirtualIndex(c.index), 3 * c.group);
        EXPECT_VEC_NEAR(path[c.index], path.PointGroups[c.group]->GetPositionLocal(c.type), 0);
        // The reverse mapping knows nothing of wrapping: for the last two rows it gives -1 and 0,
        // not 8 and 9.
        if (c.index < 8) {
            EXPECT_EQ(BezierCurve::GetVirtualIndexByType(c.group, c.type), c.index);
        }
    }
    // A pair means segment and point within it, 3 * 2 + 3 = 9: the end of the closing segment,
    // which is the first point again.
    EXPECT_EQ(path.GetVirtualIndex(2, 3), 9);
    EXPECT_VEC_NEAR(path(2, 3), Vector3(0, 0, 0), 0);
    EXPECT_EQ(path.NumSegments(), 3);
    EXPECT_EQ(path.NumControlPoints(), 9);
    // Both counts follow the flag directly, with no recalculation. Three groups closed give 3
    // segments and 3 * 3 points; open, they give 2 segments and 3 * 2 + 1 points, as the two outer
    // handles belong to no segment.
    path.isClosedLoop = false;
    EXPECT_EQ(path.NumSegments(), 2);
    EXPECT_EQ(path.NumControlPoints(), 7);
}

TEST(BezierCurveIndices, OtherTangentAndBadTypes) {
    EXPECT_EQ(BezierCurve::GetOtherTangentIndex(PointGroupIndex::LeftTangent), PointGroupIndex::RightTangent);
    EXPECT_EQ(BezierCurve::GetOtherTangentIndex(PointGroupIndex::RightTangent), PointGroupIndex::LeftTangent);
    EXPECT_EQ(BezierCurve::GetOtherTangentIndex(PointGroupIndex::Position), PointGroupIndex::Position);
    // The cast makes a value outside the enumeration, which must be reported and not mapped to
    // some handle.
    ExpectError<std::logic_error>([] { BezierCurve::GetOtherTangentIndex(static_cast<PointGroupIndex>(2)); },
                                  "BezierCurve::GetOtherTangentIndex: point index 2 is not -1, 0 or 1");

    Curve3D curve;
    BezierCurve& path = BuildPath(curve, StraightAlongX());
    // -2 falls in group 0 but is no point of it.
    EXPECT_THROW(path[-2], std::invalid_argument);
    EXPECT_THROW(path.SetControlPoint(-2, {}), std::invalid_argument);
    ExpectError<std::invalid_argument>(
        [&] { path.PointGroups[0]->GetPositionLocal(static_cast<PointGroupIndex>(3)); },
        "PointGroup::GetPositionLocal: point index 3 is not -1, 0 or 1");
    // Below group 0 there is no group at all.
    EXPECT_THROW(path[-4], std::out_of_range);
}

TEST(BezierCurveControlPoints, LockModesDropOneCoordinate) {
    struct Case {
        DimensionLockMode mode;
        Vector3 expected;
    };
    const Case cases[] = {{DimensionLockMode::none, {1, 5, 2}},
                          {DimensionLockMode::x, {0, 5, 2}},
                          {DimensionLockMode::y, {1, 0, 2}},
                          {DimensionLockMode::z, {1, 5, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Curve3D curve;
        curve.lockToPositionZero = c.mode;
        BezierCurve& path = BuildPath(curve, StraightAlongX());
        // Index 3 is the position of group 1. Each mode zeroes its own coordinate and keeps the
        // other two.
        path.SetControlPoint(3, {1, 5, 2});
        EXPECT_VEC_NEAR(path[3], c.expected, 0);
        path.SetControlPoint(4, {3, 5, 2});  // a handle: stored as an offset, read back absolute
        // LockAxis can serve as the expected value here because the position check above has
        // already compared the same modes with written-out vectors.
        EXPECT_VEC_NEAR(path[4], PointGroup::LockAxis({3, 5, 2}, c.mode), 0);
    }
    // An unknown mode zeroes all three coordinates and does not throw.
    EXPECT_VEC_NEAR(PointGroup::LockAxis({1, 2, 3}, static_cast<DimensionLockMode>(7)), Vector3::zero(), 0);
}

TEST(BezierCurveControlPoints, HandlesMoveWithThePointAndMirrorWhileLocked) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, StraightAlongX());
    PointGroup& group = *path.PointGroups[1];
    group.leftTangent = {-1, 0, 0};
    group.rightTangent = {3, 0, 0};
    // Locking makes the handles opposite and equally long. The right offset of 3 is overwritten by
    // the mirrored left one, (1, 0, 0).
    group.SetPointLocked(true);  // the left handle wins
    EXPECT_VEC_NEAR(group.rightTangent, Vector3(1, 0, 0), 0);
    EXPECT_TRUE(path.GetPointLockState(3));
    // Segment 0, point 3 is virtual index 3, the same group as in the line before.
    EXPECT_TRUE(path.GetPointLockState(0, 3));

    path.SetControlPoint(3, {2, 1, 0});  // moving the point carries both handles
    EXPECT_VEC_NEAR(path[2], Vector3(1, 1, 0), 0);
    EXPECT_VEC_NEAR(path[4], Vector3(3, 1, 0), 0);

    // The new right offset is (2, 3, 0) - (2, 1, 0) = (0, 2, 0), so the left one becomes (0, -2,
    // 0) and its handle lands at (2, -1, 0).
    path.SetControlPoint(1, 1, {2, 3, 0});  // right handle of group 1 while locked
    EXPECT_VEC_NEAR(path[4], Vector3(2, 3, 0), 0);
    EXPECT_VEC_NEAR(path[2], Vector3(2, -1, 0), 0);
    // With the second argument true, the handle is returned reflected through its point, which for
    // a locked group is where the other handle lies.
    EXPECT_VEC_NEAR(group.GetPositionLocal(PointGroupIndex::RightTangent, true), Vector3(2, -1, 0), 0);

    // Segment 1, point 0 is again group 1. Once unlocked, moving the left handle must leave the
    // right one where it was.
    path.SetPointLockState(1, 0, false);
    path.SetControlPoint(2, {0, 0, 0});
    EXPECT_VEC_NEAR(path[4], Vector3(2, 3, 0), 0);
}

TEST(BezierCurveEvaluation, StraightSegmentWithEvenHandles) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{1, 2, 3}, {4, 6, 3}}, false));
    // The chord is (3, 4, 0), so its length is 5 and its unit direction (0.6, 0.8, 0).
    EXPECT_NEAR(path.segments[0].length, 5, TIGHT);
    EXPECT_VEC_NEAR(path.GetSegmentPositionAtTime(0, 0.5f), Vector3(2.5f, 4, 3), TIGHT);
    EXPECT_VEC_NEAR(path.GetSegmentTangentAtTime(0, 0.3f), Vector3(0.6f, 0.8f, 0), TIGHT);
    // Outside [0, 1] the time is clamped to the ends.
    EXPECT_VEC_NEAR(path.GetSegmentPositionAtTime(0, 2), Vector3(4, 6, 3), 0);
    EXPECT_VEC_NEAR(path.GetSegmentPositionAtTime(0, -1), Vector3(1, 2, 3), 0);
}

TEST(BezierCurveEvaluation, CubicAndSplitPoints) {
    Curve3D curve;
    BezierCurve& path =
        BuildPath(curve, {{{0, 0, 0}, {-1, 0, 0}, {1, 2, 0}}, {{4, 0, 0}, {3, -2, 0}, {5, 0, 0}}});
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, -2, 0), p3(4, 0, 0);
    const float t = 0.3f, u = 1 - t;
    // The arguments are the first virtual index, the number of control points and the time; the
    // expected value is the cubic Bernstein form written out.
    EXPECT_VEC_NEAR(path.SolvePositionAtTime(0, 4, t),
                    u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3, TIGHT);
    // Three differences between four control points form a quadratic. The result is neither
    // normalised nor multiplied by the 3 of the true derivative, unlike GetSegmentTangentAtTime,
    // which returns a unit vector.
    EXPECT_VEC_NEAR(path.SolveTangentAtTime(0, 3, t),
                    u * u * (p1 - p0) + 2 * u * t * (p2 - p1) + t * t * (p3 - p2), TIGHT);

    Vector3 left, right, preLeft, postRight;
    // Repeated interpolation yields the points needed to split the curve: preLeft and postRight
    // lie on the outer control legs, and left and right are the last pair, whose own interpolation
    // is the point on the curve.
    path.SolvePositionAtTimeTangents(0, 4, t, left, right, preLeft, postRight);
    EXPECT_VEC_NEAR(preLeft, Vector3::Lerp(p0, p1, t), TIGHT);
    EXPECT_VEC_NEAR(postRight, Vector3::Lerp(p2, p3, t), TIGHT);
    EXPECT_VEC_NEAR(Vector3::Lerp(left, right, t), path.SolvePositionAtTime(0, 4, t), TIGHT);
    // A single control point leaves nothing to interpolate.
    EXPECT_THROW(path.SolvePositionAtTime(0, 1, t), std::invalid_argument);
}

TEST(BezierCurveEvaluation, ZeroHandleGivesZeroTangentAtThatEnd) {
    Curve3D curve;
    BezierCurve& path =
        BuildPath(curve, {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{3, 0, 0}, {2, 1, 0}, {4, 0, 0}}});
    // The right handle sits on the point, so the derivative at time 0 has no direction. The answer
    // must be a plain zero vector, not the result of dividing by a zero length.
    EXPECT_VEC_NEAR(path.GetSegmentTangentAtTime(0, 0), Vector3::zero(), 0);
    EXPECT_NEAR(path.GetSegmentTangentAtTime(0, 0.5f).Magnitude(), 1, TIGHT);
}

TEST(BezierCurveSampling, SamplesPerSegmentSetTheTable) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, false));
    ASSERT_EQ(path.segments.size(), 3u);
    const Segment& segment = path.segments[1];
    // A new component samples each segment 50 times, both ends included, so the times step by 1/49
    // and the last is exactly 1.
    ASSERT_EQ(segment.samples.size(), 50u);
    for (size_t i = 0; i < segment.samples.size(); ++i) {
        EXPECT_FLOAT_EQ(segment.samples[i].time, static_cast<float>(i) / 49.0f);
        EXPECT_EQ(segment.samples[i].segmentIndex, 1);
    }
    EXPECT_EQ(segment.samples.back().time, 1.0f);
    EXPECT_FLOAT_EQ(segment.samples.back().distanceFromStartOfSegment, segment.length);
    // cummulativeLength includes the segment itself, so the start of segment 1 lies at the value
    // held by segment 0, and the last segment holds the length of the path.
    EXPECT_FLOAT_EQ(segment.samples.front().distanceFromStartOfCurve, path.segments[0].cummulativeLength);
    EXPECT_FLOAT_EQ(path.segments[2].cummulativeLength, path.GetLength());

    std::vector<PointOnCurve*> samples = path.GetSamplePoints();
    ASSERT_EQ(samples.size(), 150u);
    EXPECT_EQ(samples[50], &path.segments[1].samples[0]);              // the live samples, not copies
    EXPECT_VEC_NEAR(samples[49]->position, samples[50]->position, 0);  // joints appear twice

    // One sample spans no distance, so each segment measures 0. The new count takes effect only
    // with the recalculation.
    curve.samplesPerSegment = 1;
    path.Recalculate();
    ASSERT_EQ(path.segments[0].samples.size(), 1u);
    EXPECT_EQ(path.GetLength(), 0);
    // A path of length 0 answers every distance with its end.
    for (float d : {-1.0f, 0.0f, 5.0f})
        EXPECT_VEC_NEAR(path.GetPointAtDistance(d, true).position, Vector3(3, 0, 0), 0);
}

TEST(BezierCurveSampling, PartialRecalculationResamplesListedSegments) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, StraightAlongX());
    path.SetControlPoint(6, {4, 3, 0});  // end of segment 1: it grows, segment 0 stays
    const std::unordered_set<int> only{1};
    // The set limits which segments are sampled again. The return value is still the first sample
    // of the whole path, although segment 0 is not listed.
    PointOnCurve* first = path.Recalculate(nullptr, &only);
    EXPECT_EQ(first, &path.segments[0].samples[0]);
    EXPECT_NEAR(path.segments[0].length, 2, TIGHT);
    // The straight chord from (2, 0, 0) to (4, 3, 0) is already about 3.61, and the curve cannot
    // be shorter.
    EXPECT_GT(path.segments[1].length, 3.5f);
    // The running totals must be renewed even when only some segments are resampled.
    EXPECT_FLOAT_EQ(path.GetLength(), path.segments[0].length + path.segments[1].length);
}

// A distance to query and the point it should give. On the straight path along x, fromStart is
// also the expected x coordinate.
struct DistanceCase {
    const char* name;
    float distance;
    int segment;
    float time;
    float fromStart;
};

TEST(BezierCurveDistance, OpenPathClampsToItsEnds) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, StraightAlongX());
    const float length = path.GetLength();
    // The measured length is used, not 2: a joint a rounding error below or above it would put the
    // query in the other segment, with a time near 1 in place of 0.
    const float joint = path.segments[0].length;
    ASSERT_NEAR(length, 4, TIGHT);
    const DistanceCase cases[] = {
        {"below the start", -5, 0, 0, 0},
        {"start", 0, 0, 0, 0},
        {"inside segment 0", 1, 0, 0.5f, 1},
        {"exactly on the joint gives the next segment", joint, 1, 0, joint},
        {"inside segment 1", 3, 1, 0.5f, 3},
        {"exactly the end", length, 1, 1, length},
        {"beyond the end", 100, 1, 1, length},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointOnCurve p = path.GetPointAtDistance(c.distance, true);
        EXPECT_EQ(p.segmentIndex, c.segment);
        EXPECT_NEAR(p.time, c.time, TIGHT);
        EXPECT_NEAR(p.distanceFromStartOfCurve, c.fromStart, TIGHT);
        EXPECT_NEAR(p.position.x, c.fromStart, TIGHT);
        EXPECT_VEC_NEAR(p.tangent, Vector3(1, 0, 0), TIGHT);
        EXPECT_EQ(p.SegmentIndex(), p.segmentIndex);
        EXPECT_EQ(p.Time(), p.time);
    }
    // Without the flag the tangent stays zero. The end of the path is checked separately from a
    // distance inside it.
    EXPECT_VEC_NEAR(path.GetPointAtDistance(1, false).tangent, Vector3::zero(), 0);
    EXPECT_VEC_NEAR(path.GetPointAtDistance(length, false).tangent, Vector3::zero(), 0);
}

TEST(BezierCurveDistance, ClosedLoopWrapsOutsideItsLength) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Square(), true);
    const float length = path.GetLength();
    ASSERT_NEAR(length, 10, TIGHT);
    // With length 10, 10.5 must give the point at 0.5, and -0.5 the point at 9.5.
    for (float x : {0.5f, 3.0f, 7.25f}) {
        SCOPED_TRACE(x);
        EXPECT_VEC_NEAR(path.GetPointAtDistance(length + x, true).position,
                        path.GetPointAtDistance(x, true).position, TIGHT);
        EXPECT_VEC_NEAR(path.GetPointAtDistance(-x, true).position,
                        path.GetPointAtDistance(length - x, true).position, TIGHT);
    }
    // The length itself is not wrapped: the end of the closing segment.
    PointOnCurve end = path.GetPointAtDistance(length, true);
    // Were it wrapped, the result would be segment 0 at time 0, with a tangent along +x.
    EXPECT_EQ(end.segmentIndex, 3);
    EXPECT_NEAR(end.time, 1, TIGHT);
    EXPECT_FLOAT_EQ(end.distanceFromStartOfCurve, length);
    EXPECT_VEC_NEAR(end.tangent, Vector3(0, 0, -1), TIGHT);
}

TEST(BezierCurveDistance, SegmentAndTimeToDistance) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{0, 0, 0}, {3, 0, 0}}, false));
    const float length = path.GetLength();
    for (float d : {-2.0f, 1.5f, 9.0f})
        EXPECT_NEAR(path.GetPointAtDistance(d, false).position.x, std::clamp(d, 0.0f, 3.0f), TIGHT);
    // The last group of an open path sits at the end.
    EXPECT_EQ(path.GetDistanceAtSegmentIndexAndTime(1, 0), length);
    EXPECT_EQ(path.PointGroups[1]->GetDistance(path), length);
    EXPECT_EQ(path.PointGroups[0]->GetDistance(path), 0);
    EXPECT_NEAR(path.GetDistanceAtSegmentIndexAndTime(0, 0.25f), 0.75f, TIGHT);
    EXPECT_EQ(path.GetDistanceAtSegmentIndexAndTime(0, 1), length);

    // The flag alone does not sample the closing segment, so a recalculation has to follow.
    path.isClosedLoop = true;  // a second segment back to the first group
    path.Recalculate();
    ASSERT_EQ(path.NumSegments(), 2);
    EXPECT_NEAR(path.GetDistanceAtSegmentIndexAndTime(1, 0), length, TIGHT);
    // The closing segment leaves through the handle at x = 4 and arrives through the one at x =
    // -1. It overshoots both ends and is longer than the straight one, so only a lower bound is
    // given.
    EXPECT_GT(path.GetLength(), 2 * length - TIGHT);

    Curve3D longer;
    BezierCurve& four = BuildPath(longer, Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, false));
    EXPECT_EQ(four.GetDistanceAtSegmentIndexAndTime(3, 0), four.GetLength());
    // Group 2 starts segment 2, so its distance is everything up to the end of segment 1.
    EXPECT_FLOAT_EQ(four.PointGroups[2]->GetDistance(four), four.segments[1].cummulativeLength);
}

TEST(BezierCurveDistance, WrappedDistanceAcrossTheSeam) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Square(), true);
    // On a loop of length 10 the shorter way round counts: 1 and 9 are 8 apart directly but 10 - 8
    // = 2 across the seam. Opening the path leaves only the direct way.
    EXPECT_NEAR(path.WrappedDistanceBetween(1, 9), 2, TIGHT);
    EXPECT_NEAR(path.WrappedDistanceBetween(9, 1), 2, TIGHT);
    EXPECT_NEAR(path.WrappedDistanceBetween(3, 6), 3, TIGHT);
    path.isClosedLoop = false;
    EXPECT_EQ(path.WrappedDistanceBetween(1, 9), 8);
}

TEST(BezierCurveDistance, PointsWithSpacing) {
    Curve3D open;
    BezierCurve& straight = BuildPath(open, StraightAlongX());
    // The spacing is an upper limit: 4 / 0.9 is about 4.4, rounded up to 5 equal steps, and an
    // open path returns both ends.
    std::vector<PointOnCurve> points = straight.GetPointsWithSpacing(0.9f);  // 5 steps of 0.8
    ASSERT_EQ(points.size(), 6u);
    for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i].position.x, 0.8f * i, TIGHT);
    EXPECT_VEC_NEAR(points[0].tangent, Vector3(1, 0, 0), TIGHT);
    // A spacing longer than the path still gives one step, hence the two ends.
    EXPECT_EQ(straight.GetPointsWithSpacing(100).size(), 2u);

    Curve3D closed;
    BezierCurve& square = BuildPath(closed, Square(), true);
    // 10 / 2.6 is about 3.8, so there are 4 steps of 2.5. On a loop the last step ends on the
    // first point, which is not listed again.
    EXPECT_EQ(square.GetPointsWithSpacing(2.6f).size(), 4u);  // no repeated end
    ASSERT_EQ(square.GetPointsWithSpacing(100).size(), 1u);
    EXPECT_VEC_NEAR(square.GetPointsWithSpacing(100)[0].position, Vector3::zero(), TIGHT);
    EXPECT_THROW(square.GetPointsWithSpacing(0), std::invalid_argument);
}

TEST(BezierCurveSegment, DistanceAndTimeErrors) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, StraightAlongX());
    Segment& segment = path.segments[0];
    const PointOnCurve* lower = nullptr;
    Vector3 reference;
    for (float bad : {-0.01f, segment.length + 0.01f})
        ExpectError<std::invalid_argument>([&] { segment.GetTimeAtLength(bad, lower, reference); },
                                           "Length out of bounds");
    for (float bad : {-0.01f, 1.01f, std::nanf("")})
        ExpectError<std::invalid_argument>([&] { segment.GetDistanceAtTime(bad); }, "Length out of bounds");

    // Exactly the segment length: the span below the last sample.
    EXPECT_EQ(segment.GetTimeAtLength(segment.length, lower, reference), 1);
    EXPECT_EQ(lower, &segment.samples[48]);
    EXPECT_NEAR(segment.GetTimeAtLength(0.5f, lower, reference), 0.25f, TIGHT);
    EXPECT_LE(lower->distanceFromStartOfSegment, 0.5f);
    EXPECT_GT(segment.samples[lower - segment.samples.data() + 1].distanceFromStartOfSegment, 0.5f);

    segment.samples[0].distanceFromStartOfSegment = 0.2f;
    segment.samples[0].time = 0.1f;
    ExpectError<std::runtime_error>([&] { segment.GetTimeAtLength(0.1f, lower, reference); },
                                    "Should always have a point at 0.0");
    ExpectError<std::runtime_error>([&] { segment.GetDistanceAtTime(0.05f); },
                                    "Should always have a point at 0.0");

    segment.samples.resize(1, segment.samples[0]);
    EXPECT_THROW(segment.GetTimeAtLength(0.2f, lower, reference), std::out_of_range);
}

// An anchor outside the table raises what the checks raise, in their order: a time that is no number,
// then the segment, then the range of the time, then the table's first sample.
TEST(BezierCurveErrors, BadAnchorsRaiseInTheOrderOfTheChecks) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, StraightAlongX());
    const int end = path.NumSegments();
    const std::string notFinite = "BezierCurve::GetDistanceAtSegmentIndexAndTime: the time ";
    struct Case {
        int segment;
        float time;
        std::string message;  // empty: the std::out_of_range of a segment the table lacks
    };
    const Case cases[] = {
        {0, INFINITY, notFinite + "inf is not a finite number"},
        {-1, -INFINITY, notFinite + "-inf is not a finite number"},
        {end + 1, INFINITY, notFinite + "inf is not a finite number"},
        {-1, 0.5f, ""},
        {-1, 1.5f, ""},
        {end, 0.5f, ""},
        {end + 1, 0, ""},
        {0, 1.5f, "Length out of bounds"},
        {end - 1, -0.25f, "Length out of bounds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "segment " << c.segment << " time " << c.time);
        auto query = [&] { path.GetDistanceAtSegmentIndexAndTime(c.segment, c.time); };
        if (c.message.empty()) {
            EXPECT_THROW(query(), std::out_of_range);
        } else {
            ExpectError<std::invalid_argument>(query, c.message);
        }
    }

    path.segments[1].samples[0].time = 0.1f;
    ExpectError<std::runtime_error>([&] { path.GetDistanceAtSegmentIndexAndTime(1, 0.05f); },
                                    "Should always have a point at 0.0");
    path.segments[1].samples.clear();
    EXPECT_THROW(path.GetDistanceAtSegmentIndexAndTime(1, 0.5f), std::out_of_range);
    EXPECT_EQ(path.GetDistanceAtSegmentIndexAndTime(0, 1), path.segments[0].length);
}

TEST(BezierCurveErrors, DegeneratePaths) {
    Curve3D curve;
    BezierCurve& single = BuildPath(curve, {{{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}}});
    EXPECT_EQ(single.NumSegments(), 0);
    // With no segment there is no first sample to return, hence null. Recalculating is allowed,
    // and only the queries after it throw.
    EXPECT_EQ(single.Recalculate(), nullptr);
    EXPECT_THROW(single.GetLength(), std::out_of_range);
    EXPECT_THROW(single.GetPointAtDistance(0, true), std::out_of_range);
    // Automatic handles are computed from neighbouring points, and a lone group has none.
    single.automaticTangents = true;
    EXPECT_THROW(single.Recalculate(), std::out_of_range);

    BezierCurve orphan;  // no component to say how finely to sample
    ExpectError<std::logic_error>([&] { orphan.Initialize(); },
                                  "BezierCurve: Initialize needs the owning Curve3D (owner is not set)");
    PointGroup loose;
    ExpectError<std::logic_error>([&] { loose.GetPositionLocal(PointGroupIndex::Position); },
                                  "PointGroup: not part of a path (owner is not set)");
}

TEST(BezierCurveDefaultPath, InitializeMakesOneLockedSegment) {
    Curve3D curve;  // a new component holds the default path, its groups the first identifiers
    const BezierCurve& path = *curve.positionCurve;
    ASSERT_EQ(path.PointGroups.size(), 2u);
    EXPECT_EQ(path.NumSegments(), 1);
    const Vector3 expected[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_VEC_NEAR(path[i], expected[i], 0);
    // The outer handles mirror the inner ones because both groups are locked: (1, 0, 0) at the
    // first point gives (-1, 0, 0), and (0, 1, 0) at (1, 1, 0) gives (2, 1, 0).
    EXPECT_VEC_NEAR(path[-1], Vector3(-1, 0, 0), 0);
    EXPECT_VEC_NEAR(path[4], Vector3(2, 1, 0), 0);
    EXPECT_VEC_NEAR(path[5], Vector3(-1, 0, 0), 0);  // 3n - 1 wraps to group 0 even on an open path
    for (int g = 0; g < 2; ++g) {
        EXPECT_TRUE(path.PointGroups[g]->isPointLocked);
        // Identifiers start at 1, and the component's factory maps each one back to the live
        // group.
        EXPECT_EQ(path.PointGroups[g]->guid.id, g + 1);
        EXPECT_EQ(path.PointGroups[g]->segmentIndex, g);
        EXPECT_EQ(curve.guidFactory.Objects.at(g + 1), path.PointGroups[g].get());
    }
    EXPECT_VEC_NEAR(path.GetPointAtDistance(0, true).tangent, Vector3(1, 0, 0), TIGHT);
    EXPECT_VEC_NEAR(path.GetPointAtDistance(path.GetLength(), true).tangent, Vector3(1, 0, 0), TIGHT);
    EXPECT_VEC_NEAR(path.GetPointAtDistance(path.GetLength(), true).position, Vector3(1, 1, 0), TIGHT);

    Curve3D unlocked;
    unlocked.placeLockedPoints = false;
    // The constructor has already made a default path with locked points, so the changed setting
    // shows only once Clear builds another.
    unlocked.Clear();
    EXPECT_FALSE(unlocked.positionCurve->PointGroups[0]->isPointLocked);
}

TEST(BezierCurveAutomaticTangents, HandlesFollowTheNeighbours) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false));
    // Handles pointing along y are wrong for this straight line, so the checks can tell a
    // recomputed handle from one left alone.
    for (auto& group : path.PointGroups) group->leftTangent = group->rightTangent = Vector3(0, 1, 0);
    path.automaticTangents = true;
    path.Recalculate();
    EXPECT_VEC_NEAR(path[1], Vector3(0.35f, 0, 0), TIGHT);  // first end, locked
    EXPECT_VEC_NEAR(path[-1], Vector3(-0.35f, 0, 0), TIGHT);
    EXPECT_TRUE(path.PointGroups[0]->isPointLocked);
    EXPECT_VEC_NEAR(path[5], Vector3(1.65f, 0, 0), TIGHT);  // last end, locked
    EXPECT_TRUE(path.PointGroups[2]->isPointLocked);
    EXPECT_VEC_NEAR(path[4], Vector3(1.35f, 0, 0), TIGHT);  // interior: 35 % of the shorter chord
    EXPECT_FALSE(path.PointGroups[1]->isPointLocked);
    // Only the right handle is computed directly, and the left one follows by mirroring when the
    // group is locked.
    EXPECT_VEC_NEAR(path[2], Vector3(1, 1, 0), TIGHT);  // an unlocked interior keeps its left handle
}

TEST(BezierCurveAutomaticTangents, ClosedLoopAndListedGroups) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 2}}, true), true);
    for (auto& group : path.PointGroups) group->SetPointLocked(true);
    path.automaticTangents = true;
    path.automaticTangentSmoothing = 0.5f;
    path.Recalculate();
    // Group 1 at (4,0,0): neighbours (0,0,0) and (4,0,2); shorter chord 2, direction halfway between +x and
    // +z.
    const float h = std::sqrt(0.5f);
    EXPECT_VEC_NEAR(path[4], Vector3(4 + h, 0, h), TIGHT);
    EXPECT_VEC_NEAR(path[2], Vector3(4 - h, 0, -h), TIGHT);  // locked: mirrored
    // Group 0 wraps round to group 3.
    EXPECT_VEC_NEAR(path[1], Vector3(h, 0, -h), TIGHT);

    path.PointGroups[0]->rightTangent = path.PointGroups[1]->rightTangent = {0, 1, 0};
    // The same set that selects segments to resample also selects the groups whose automatic
    // handles are renewed.
    const std::unordered_set<int> only{1, 2};
    path.Recalculate(nullptr, &only);
    EXPECT_VEC_NEAR(path[1], Vector3(0, 1, 0), 0);  // group 0 not listed
    EXPECT_VEC_NEAR(path[4], Vector3(4 + h, 0, h), TIGHT);
}

TEST(BezierCurveCopy, CopyAnswersWithoutRecalculating) {
    Curve3D curve;
    BezierCurve& source = BuildPath(curve, Polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 3}}, false));
    // Lock, smoothing and dimension mode are changed from what a fresh path has, so a setting the
    // copy missed would show.
    source.PointGroups[1]->SetPointLocked(true);
    source.automaticTangentSmoothing = 0.5f;
    source.dimensionLockMode = DimensionLockMode::z;
    source.Recalculate();
    const int issued = curve.guidFactory.currentGUID;

    // With false the groups get the null identifier and the factory issues none, so the counter
    // below must not move.
    BezierCurve copy(source, false);
    EXPECT_EQ(copy.owner, &curve);
    EXPECT_EQ(copy.dimensionLockMode, DimensionLockMode::z);
    EXPECT_EQ(copy.automaticTangentSmoothing, 0.5f);
    ASSERT_EQ(copy.PointGroups.size(), 3u);
    for (size_t g = 0; g < 3; ++g) {
        EXPECT_EQ(copy.PointGroups[g]->owner, &copy);
        EXPECT_EQ(copy.PointGroups[g]->guid, Marrowby::Quillon::SelectableGUID::Null);
        EXPECT_EQ(copy.PointGroups[g]->segmentIndex, static_cast<int>(g));
    }
    EXPECT_TRUE(copy.PointGroups[1]->isPointLocked);
    EXPECT_EQ(curve.guidFactory.currentGUID, issued);
    // The sample tables are copied along with the points, so the answers match exactly without a
    // Recalculate on the copy; 100 checks the clamped end.
    for (float d : {0.0f, 1.3f, 3.9f, 100.0f}) {
        PointOnCurve a = source.GetPointAtDistance(d, true), b = copy.GetPointAtDistance(d, true);
        EXPECT_VEC_NEAR(b.position, a.position, 0);
        EXPECT_VEC_NEAR(b.reference, a.reference, 0);
    }
    // The copy owns its groups, so moving a point of the source leaves the copy's at (2, 1, 0).
    source.SetControlPoint(3, {9, 9, 9});
    EXPECT_VEC_NEAR(copy[3], Vector3(2, 1, 0), 0);

    BezierCurve renamed(source, true);
    // With true each group gets a new identifier in path order. The counter holds the last one
    // issued, so three groups take issued + 1 to issued + 3, and the factory must point to the
    // copy's groups.
    EXPECT_EQ(renamed.PointGroups[0]->guid.id, issued + 1);
    EXPECT_EQ(curve.guidFactory.Objects.at(issued + 3), renamed.PointGroups[2].get());
}

}  // namespace
