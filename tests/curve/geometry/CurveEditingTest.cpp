/*
 * Checks what happens to a path's point groups, handles and keyframes when segments are added,
 * appended, inserted or deleted. A test builds a curve, by default construction or with the
 * fixture's helpers, calls an edit on its BezierCurve and reads the groups back. An edit has to
 * keep the group list and the segment index stored in each group in step, so the tests look beyond
 * the point that was moved. The deletion tests also follow the samplers' keyframes, which are tied
 * to segments and must move when two segments merge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointGroup.h"
#include "curve/geometry/PointOnCurve.h"
#include "tests/curve/samplers/SamplerFixture.h"

namespace {

using namespace curve_test;
using Marrowby::Quillon::FloatSampler;
using Marrowby::Quillon::FloatSamplerPoint;
using Marrowby::Quillon::PointGroupIndex;
using Marrowby::Quillon::PointOnCurve;
using Marrowby::Quillon::SelectableGUID;
using Marrowby::Quillon::SplitInsertionNeighborModification;

constexpr float TIGHT = 1e-4f;

// Gives the handle as a point in local space, not as the offset from its group that leftTangent
// and rightTangent hold. The index is not checked, so tests assert the group count before reading
// a new group.
Vector3 Handle(const BezierCurve& path, int group, PointGroupIndex which) {
    return path.PointGroups[static_cast<size_t>(group)]->GetPositionLocal(which);
}

// A (segment, time) split position.
struct Split : Marrowby::Quillon::ISegmentTime {
    int segment;
    float time;
    Split(int segment_, float time_) : segment(segment_), time(time_) {}
    int SegmentIndex() const override { return segment; }
    float Time() const override { return time; }
};

TEST(CurveEditing, AddDefaultSegmentStepsOneUnitOn) {
    Curve3D curve;
    BezierCurve& path = *curve.positionCurve;
    path.AddDefaultSegment();
    ASSERT_EQ(path.PointGroups.size(), 3u);
    EXPECT_VEC_NEAR(Handle(path, 1, PointGroupIndex::RightTangent), Vector3(2, 1, 0), 0);
    EXPECT_VEC_NEAR(Handle(path, 2, PointGroupIndex::Position), Vector3(2, 2, 0), 0);
    EXPECT_VEC_NEAR(Handle(path, 2, PointGroupIndex::LeftTangent), Vector3(1, 2, 0), 0);
    EXPECT_EQ(path.PointGroups[2]->segmentIndex, 2);
    EXPECT_EQ(path.segments.size(), 2u);  // recalculated
}

TEST(CurveEditing, AppendPointAtEitherEnd) {
    struct Case {
        bool prepend, lock;
        Vector3 at;
        // The old end group is at index 1 in both cases: appending leaves it there, prepending
        // pushes it up from 0.
        size_t newIndex, oldIndex;
        Vector3 newInner, newOuter, oldOuter;
        PointGroupIndex inner, outer;
    };
    const Case cases[] = {
        {false,
         true,
         {5, 1, 0},
         2,
         1,
         {3, 1, 0},
         {7, 1, 0},
         {2, 1, 0},
         PointGroupIndex::LeftTangent,
         PointGroupIndex::RightTangent},
        {true,
         false,
         {-3, 0, 0},
         0,
         1,
         {-1.5f, 0, 0},
         {-4.5f, 0, 0},
         {-1, 0, 0},
         PointGroupIndex::RightTangent,
         PointGroupIndex::LeftTangent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prepend);
        Curve3D curve;
        BezierCurve& path = *curve.positionCurve;
        path.PointGroups[0]->leftTangent = {0, 0, 2};  // unmirrored, so the mirroring shows
        path.PointGroups[1]->rightTangent = {0, 0, 2};
        const SelectableGUID guid = path.AppendPoint(c.prepend, c.lock, c.at);
        ASSERT_EQ(path.PointGroups.size(), 3u);
        const PointGroup& added = *path.PointGroups[c.newIndex];
        EXPECT_EQ(added.guid, guid);
        EXPECT_EQ(added.isPointLocked, c.lock);
        // After a prepend the stored index must be 0 and not the next free number, because it has
        // to match the group's place in the list.
        EXPECT_EQ(added.segmentIndex, static_cast<int>(c.newIndex));
        EXPECT_VEC_NEAR(added.GetPositionLocal(PointGroupIndex::Position), c.at, 0);
        // The new handles lie evenly about the new point: 3 and 7 about x = 5 in the first case,
        // -1.5 and -4.5 about x = -3 in the second.
        EXPECT_VEC_NEAR(added.GetPositionLocal(c.inner), c.newInner, TIGHT);
        EXPECT_VEC_NEAR(added.GetPositionLocal(c.outer), c.newOuter, TIGHT);
        // On the old end group the same side faces the new point, so c.outer names the handle that
        // shapes the new segment. It was set 2 along z above; z must be back at 0, opposite the
        // group's other handle.
        EXPECT_VEC_NEAR(Handle(path, static_cast<int>(c.oldIndex), c.outer), c.oldOuter, TIGHT);
    }
    Curve3D curve;
    // Without a group there is no end to extend from, so the call must throw rather than read an
    // empty list.
    curve.positionCurve->PointGroups.clear();
    EXPECT_THROW(curve.positionCurve->AppendPoint(false, true, {}), std::out_of_range);
}

TEST(CurveEditing, InsertSegmentSplitsWithoutChangingTheShape) {
    Curve3D curve;
    curve.placeLockedPoints = false;
    BezierCurve& path = BuildPath(curve, {{{0, 0, 0}, {-1, 0, 0}, {1, 2, 0}},
                                          {{4, 0, 1}, {3, -1, 0}, {5, 1, 0}},
                                          {{6, 2, 2}, {5, 2, 2}, {7, 2, 2}}});
    // Taken before the insertion, which rewrites the handles these positions depend on. Entry i is
    // time i / 10, so entry 5 is the split point.
    std::vector<Vector3> before;
    for (int i = 0; i <= 10; ++i) before.push_back(path.GetSegmentPositionAtTime(0, i / 10.0f));

    const SelectableGUID guid = path.InsertSegmentAfterIndex(
        Split(0, 0.5f), false, SplitInsertionNeighborModification::RetainCurveShape);
    path.Recalculate();
    ASSERT_EQ(path.PointGroups.size(), 4u);
    EXPECT_EQ(path.PointGroups[1]->guid, guid);
    EXPECT_VEC_NEAR(Handle(path, 1, PointGroupIndex::Position), before[5], TIGHT);
    for (int i = 0; i <= 10; ++i) {
        // The halves of the old segment, each at twice the speed.
        const Vector3 expected = before[static_cast<size_t>(i)];
        // Old time 0.3 (i = 3) is time 0.6 of the first half; old time 0.8 (i = 8) is time 0.6 of
        // the second. The split point itself (i = 5) is read as the end of the first half.
        const int segment = i <= 5 ? 0 : 1;
        const float time = i <= 5 ? i / 5.0f : (i - 5) / 5.0f;
        EXPECT_VEC_NEAR(path.GetSegmentPositionAtTime(segment, time), expected, TIGHT);
    }

    // Without reshaping the neighbours keep their handles; the closing segment of a loop splits too.
    Curve3D loop;
    BezierCurve& square = LoopTen(loop);
    const Vector3 handle = Handle(square, 3, PointGroupIndex::RightTangent);
    // Segment 3 runs from group 3 back to group 0, so the new group goes to the end of the list,
    // at index 4, and no other group shifts. The side is 2.5 long, which puts its middle at 1.25.
    square.InsertSegmentAfterIndex(Split(3, 0.5f), true,
                                   SplitInsertionNeighborModification::DoNotModifyNeighbors);
    ASSERT_EQ(square.PointGroups.size(), 5u);
    EXPECT_VEC_NEAR(Handle(square, 4, PointGroupIndex::Position), Vector3(0, 0, 1.25f), TIGHT);
    EXPECT_VEC_NEAR(Handle(square, 3, PointGroupIndex::RightTangent), handle, 0);
    EXPECT_TRUE(square.PointGroups[4]->isPointLocked);
    // With five groups the loop has segments 0 to 4, so index 9 names none of them.
    EXPECT_THROW(square.InsertSegmentAfterIndex(Split(9, 0.5f), true, {}), std::out_of_range);
}

TEST(CurveEditing, DeleteKeepsTwoGroups) {
    Curve3D curve;
    BezierCurve& path = *curve.positionCurve;
    // Removing one of two groups would leave a path without a segment, so Delete must refuse,
    // return false and change nothing.
    std::vector<SelectableGUID> guids{path.PointGroups[1]->guid};
    EXPECT_FALSE(path.Delete(guids, curve));
    EXPECT_EQ(path.PointGroups.size(), 2u);
    EXPECT_FALSE(path.isClosedLoop);
    EXPECT_EQ(path.segments.size(), 1u);

    // Asked to delete all three groups, it deletes only the middle one; a foreign identifier stays listed.
    BezierCurve& three = OpenTen(curve);
    guids = {three.PointGroups[0]->guid, three.PointGroups[1]->guid, three.PointGroups[2]->guid,
             SelectableGUID(999)};
    const SelectableGUID last = three.PointGroups[2]->guid;
    // Trims the list in place, before Delete sees it: the identifiers of the first and last group
    // are taken out so that two groups survive.
    three.DontDeleteAllTheGuids(guids);
    EXPECT_EQ(guids, (std::vector<SelectableGUID>{three.PointGroups[1]->guid, SelectableGUID(999)}));
    EXPECT_TRUE(three.Delete(guids, curve));
    ASSERT_EQ(three.PointGroups.size(), 2u);
    EXPECT_EQ(three.PointGroups[1]->guid, last);
    // The last group moves down from index 2 to 1 and its stored index has to follow.
    EXPECT_EQ(three.PointGroups[1]->segmentIndex, 1);
    EXPECT_FALSE(three.isClosedLoop);
}

TEST(CurveEditing, DeleteKeepsKeyframesOnTheSamePartOfTheTrack) {
    // Open: the middle group of three goes; a keyframe half-way along the second segment keeps its
    // fraction (three quarters) of the merged span.
    Curve3D open;
    BezierCurve& path = OpenTen(open);
    open.sizeSampler->_useKeyframes = true;
    // The second segment covers distances 5 to 10, so its middle is 5 + 2.5 = 7.5, three quarters
    // of the way. The reference is read again after the deletion, so the keyframe must be moved in
    // place and not replaced.
    FloatSamplerPoint& keyframe = AddKeyframe(*open.sizeSampler, open, 7.5f, 1.0f);
    std::vector<SelectableGUID> middle{path.PointGroups[1]->guid};
    ASSERT_TRUE(path.Delete(middle, open));
    EXPECT_FALSE(path.isClosedLoop);
    ASSERT_EQ(path.NumSegments(), 1);
    // Measured against the new length, since the merged segment is a different curve and need not
    // be 10 long.
    EXPECT_NEAR(keyframe.GetDistance(path), 0.75f * path.GetLength(), 1e-3f);

    // Closed: group 0 goes; keyframes on the old closing and first segments land in order on the new
    // closing segment, one on the next segment keeps its place.
    Curve3D loop;
    BezierCurve& square = LoopTen(loop);
    FloatSampler& sizes = *loop.sizeSampler;
    // The sides are 2.5 long. After group 0 goes, the old sides 3 and 0 merge into a closing
    // segment that starts at old group 3. Distance 9 was 1.5 past that group, 1.5 / 5 = 0.3 of the
    // merged span; distance 1 was 2.5 + 1 = 3.5 past it, or 0.7.
    AddKeyframe(sizes, loop, 1, 1.0f);  // first segment: 1 past group 0
    AddKeyframe(sizes, loop, 4, 2.0f);  // second segment: 0.6 of it
    AddKeyframe(sizes, loop, 9, 3.0f);  // closing segment: 1.5 before group 0
    AddKeyframe(*loop.colorSampler, loop, 9, engine::Color::red());
    std::vector<SelectableGUID> first{square.PointGroups[0]->guid};
    ASSERT_TRUE(square.Delete(first, loop));
    ASSERT_EQ(square.PointGroups.size(), 3u);
    ASSERT_TRUE(square.isClosedLoop);
    const float closingStart = square.GetDistanceAtSegmentIndexAndTime(2, 0);
    const float closingLength = square.segments[2].length;
    struct Expected {
        float value, distance;
    };
    // The path now starts at old group 1, so distance 4 becomes 4 - 2.5 = 1.5. The keyframe with
    // value 1, once the first, is now the last, and the list must be in this new order.
    const Expected expected[] = {
        {2, 1.5f}, {3, closingStart + 0.3f * closingLength}, {1, closingStart + 0.7f * closingLength}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sizes.points[i]->value, expected[i].value);
        EXPECT_NEAR(sizes.points[i]->GetDistance(square), expected[i].distance, 1e-3f);
    }
    EXPECT_EQ(loop.colorSampler->points[0]->segmentIndex, 2);  // every profile's keyframes move
}

}  // namespace
