// The editing operations of a path: adding, inserting and deleting groups.
#include <algorithm>
#include <stdexcept>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/Utils.h"

namespace Marrowby::Quillon {

using engine::Vector3;

namespace {

bool Listed(const std::vector<SelectableGUID>& guids, const SelectableGUID& guid) {
    return std::find(guids.begin(), guids.end(), guid) != guids.end();
}

PointGroupIndex OtherHandle(PointGroupIndex handle) {
    return BezierCurve::GetOtherTangentIndex(handle);
}

// A kept group with the deleted groups after it: the stretch of track that becomes one segment.
struct PointGroupRun {
    // Runs are listed in path order, and once the deletion is done the position of a run in that
    // list is also the index of the segment it became.
    int start = 0;  // index of the kept group in PointGroups
    float startDistance = 0;
    float runLength = 0;
};

struct SamplerPointDeleteTracker {
    ISamplerPoint* point;
    float fractionAlongSegment;
    int newSegmentIndex;
};

}  // namespace

// With an owner but no groups this throws std::out_of_range, because size() - 1 wraps to the
// largest size_t and at() rejects it. From a last position of (0, 0, 0) the new segment runs
// through the handles (1, 0, 0) and (0, 1, 0) to (1, 1, 0), leaving and arriving along x.
void BezierCurve::AddDefaultSegment() {
    Curve3D& curve = RequireOwner("AddDefaultSegment");
    PointGroup& last = *PointGroups.at(PointGroups.size() - 1);
    const Vector3 p = last.GetPositionLocal(PointGroupIndex::Position);
    last.SetPositionLocal(PointGroupIndex::RightTangent, p + Vector3(1, 0, 0));
    auto group = std::make_unique<PointGroup>(curve.placeLockedPoints, curve, this);
    // Handles are stored as offsets from the position, so the position is set before a handle is
    // placed by its curve-local coordinates.
    group->SetPositionLocal(PointGroupIndex::Position, p + Vector3(1, 1, 0));
    group->SetPositionLocal(PointGroupIndex::LeftTangent, p + Vector3(0, 1, 0));
    PointGroups.push_back(std::move(group));
    RegenSegmentIndicies();
    Recalculate(nullptr, nullptr);
}

SelectableGUID BezierCurve::AppendPoint(bool isPrepend, bool lockPlacedPoint, Vector3 newPointPos) {
    Curve3D& curve = RequireOwner("AppendPoint");
    PointGroup& end = *PointGroups.at(isPrepend ? 0 : PointGroups.size() - 1);
    // The handle of each end group that faces the new segment.
    const PointGroupIndex inner = isPrepend ? PointGroupIndex::RightTangent : PointGroupIndex::LeftTangent;
    // The roles swap between the two groups: on the new group the inner handle faces the new
    // segment, on the old end group the outer one does.
    const PointGroupIndex outer = OtherHandle(inner);
    end.SetPositionLocal(outer, end.GetPositionLocal(inner, true));

    auto group = std::make_unique<PointGroup>(lockPlacedPoint, curve, this);
    // This reference survives the move into the vector, because moving a unique_ptr leaves the
    // group itself in place. `end` stays valid for the same reason when the vector reallocates.
    PointGroup& added = *group;
    if (isPrepend)
        PointGroups.insert(PointGroups.begin(), std::move(group));
    else
        PointGroups.push_back(std::move(group));
    added.SetPositionLocal(PointGroupIndex::Position, newPointPos);
    // With the old end at (0, 0, 0) and the new point at (4, 0, 0), the inner handle lands on (2,
    // 0, 0) and the outer one, its mirror image, on (6, 0, 0).
    added.SetPositionLocal(inner, (end.GetPositionLocal(PointGroupIndex::Position) + newPointPos) / 2.0f);
    added.SetPositionLocal(outer, added.GetPositionLocal(inner, true));
    RegenSegmentIndicies();
    return added.guid;
}

SelectableGUID BezierCurve::InsertSegmentAfterIndex(
    const ISegmentTime& splitPoint, bool lockPlacedPoint,
    SplitInsertionNeighborModification shouldModifyNeighbors) {
    Curve3D& curve = RequireOwner("InsertSegmentAfterIndex");
    const int s = splitPoint.SegmentIndex();
    const float t = splitPoint.Time();
    const int n = static_cast<int>(PointGroups.size());
    PointGroup& pre = *PointGroups.at(static_cast<size_t>(s));
    // On the closing segment of a loop s + 1 equals n and wraps, so the neighbour after the split
    // is group 0.
    PointGroup& post = *PointGroups.at(static_cast<size_t>(Utils::ModInt(s + 1, n)));

    auto group = std::make_unique<PointGroup>(lockPlacedPoint, curve, this);
    // The split is solved in full before a neighbour's handle changes or the new group is
    // inserted; either would alter the points that 3s .. 3s + 3 refer to.
    const Vector3 position = SolvePositionAtTime(3 * s, 4, t);
    group->SetPositionLocal(PointGroupIndex::Position, position);
    Vector3 left, right, preLeft, postRight;
    // For control points (0, 0), (0, 4), (4, 4), (4, 0) and t = 0.5 the position is (2, 3), left
    // is (1, 3), right is (3, 3), preLeft is (0, 2) and postRight is (4, 2).
    SolvePositionAtTimeTangents(3 * s, 4, t, left, right, preLeft, postRight);

    if (shouldModifyNeighbors == SplitInsertionNeighborModification::RetainCurveShape) {
        // A locked neighbour would mirror its shortened handle into the opposite one and bend the
        // segment beyond it, so both are unlocked before their handles are set.
        pre.SetPointLocked(false);
        post.SetPointLocked(false);
        pre.SetPositionLocal(PointGroupIndex::RightTangent, preLeft);
        post.SetPositionLocal(PointGroupIndex::LeftTangent, postRight);
    }
    // The longer handle goes last, so a locked group keeps its length and mirrors it into the shorter.
    if (Vector3::Distance(left, position) < Vector3::Distance(right, position)) {
        group->SetPositionLocal(PointGroupIndex::LeftTangent, left);
        group->SetPositionLocal(PointGroupIndex::RightTangent, right);
    } else {
        group->SetPositionLocal(PointGroupIndex::RightTangent, right);
        group->SetPositionLocal(PointGroupIndex::LeftTangent, left);
    }
    // Copied out now, since `group` is null once it has been moved into the vector.
    const SelectableGUID guid = group->guid;
    PointGroups.insert(PointGroups.begin() + s + 1, std::move(group));
    RegenSegmentIndicies();
    return guid;
}

// Works in three passes: record each keyframe as a run and a fraction of it, remove the groups,
// then turn the fractions back into distances on the rebuilt table. Recording must come first,
// because the old distances are gone after DeleteGuids recalculates. `guids` itself is trimmed, so
// the caller sees which groups were spared.
bool BezierCurve::Delete(std::vector<SelectableGUID>& guids, Curve3D& curve) {
    DontDeleteAllTheGuids(guids);
    const bool wasClosedLoop = isClosedLoop;
    auto restoreLoopFlag = [&] {
        if (isClosedLoop == wasClosedLoop) return;
        isClosedLoop = wasClosedLoop;
        Recalculate(nullptr, nullptr);
    };
    // Closed, every group has a segment after it, so every keyframe lies in some group's stretch.
    if (!isClosedLoop) {
        isClosedLoop = true;
        Recalculate(nullptr, nullptr);
    }

    const int n = static_cast<int>(PointGroups.size());
    std::vector<PointGroupRun> runs;
    for (int g = 0; g < n; ++g)
        if (!Listed(guids, PointGroups[static_cast<size_t>(g)]->guid))
            runs.push_back({g, GetDistanceAtSegmentIndexAndTime(g, 0), 0});
    if (runs.empty()) {
        restoreLoopFlag();
        return false;
    }
    const float length = GetLength();
    for (size_t r = 0; r < runs.size(); ++r) {
        // The last run wraps over the closing segment and the deleted groups at the start.
        const bool wraps = r + 1 == runs.size();
        const float endDistance = wraps ? runs.front().startDistance + length : runs[r + 1].startDistance;
        // On a loop of length 40 with groups starting at 0, 10, 20 and 30, deleting groups 0 and 2
        // leaves runs starting at 10 and 30. The first is 30 - 10 = 20 long, the second 10 + 40 -
        // 30 = 20.
        runs[r].runLength = endDistance - runs[r].startDistance;
    }

    std::vector<SamplerPointDeleteTracker> trackers;
    for (ISampler* sampler : curve.DistanceSamplers()) {
        for (ISamplerPoint* point : sampler->AllPoints()) {
            const int segment = point->SegmentIndex();
            // The last run is the default because it also owns the segments before the first kept
            // group, which no pair of neighbouring runs encloses.
            size_t r = runs.size() - 1;
            for (size_t k = 0; k + 1 < runs.size(); ++k)
                if (runs[k].start <= segment && segment < runs[k + 1].start) r = k;
            float offset = point->GetDistance(*this, false) - runs[r].startDistance;
            // In the loop of length 40 above, a keyframe at distance 5 belongs to the run starting
            // at 30: 5 - 30 = -25 becomes 15, a fraction of 15 / 20 = 0.75.
            if (offset < 0) offset += length;  // across the seam
            trackers.push_back({point, offset / runs[r].runLength, static_cast<int>(r)});
        }
    }

    if (!DeleteGuids(guids, curve)) {
        restoreLoopFlag();
        return false;
    }
    for (const SamplerPointDeleteTracker& tracker : trackers) {
        // The loop is still closed here, so the last run has a segment to land on as well;
        // reopening the path must wait until the distances are written.
        const float start = GetDistanceAtSegmentIndexAndTime(tracker.newSegmentIndex, 0);
        const float segmentLength = segments.at(static_cast<size_t>(tracker.newSegmentIndex)).length;
        tracker.point->SetDistance(start + tracker.fractionAlongSegment * segmentLength, *this, false);
    }
    // Keyframes from before the first kept group have moved to the last segment, so their order
    // within a sampler can have changed.
    for (ISampler* sampler : curve.DistanceSamplers()) sampler->Sort(*curve.positionCurve);
    restoreLoopFlag();
    return true;
}

bool BezierCurve::DeleteGuids(const std::vector<SelectableGUID>& guids, Curve3D& curve) {
    const size_t before = PointGroups.size();
    // The factory's entry is erased inside the predicate, while the group holding the identifier
    // still exists.
    std::erase_if(PointGroups, [&](const std::unique_ptr<PointGroup>& group) {
        if (!Listed(guids, group->guid)) return false;
        curve.guidFactory.Objects.erase(group->guid.id);
        return true;
    });
    RegenSegmentIndicies();
    if (PointGroups.size() == before) return false;
    Recalculate(nullptr, nullptr);
    return true;
}

// With groups A, B and C all listed, A and C are spared and only B stays in the list. With B alone
// unlisted, sparing A is enough. Identifiers that belong to other objects are left in the list.
void BezierCurve::DontDeleteAllTheGuids(std::vector<SelectableGUID>& guids) const {
    int survivors = 0;
    const PointGroup* firstListed = nullptr;
    const PointGroup* lastListed = nullptr;
    for (const auto& group : PointGroups) {
        if (!Listed(guids, group->guid)) {
            ++survivors;
            continue;
        }
        if (!firstListed) firstListed = group.get();
        lastListed = group.get();
    }
    if (survivors >= 2 || !firstListed) return;
    std::erase(guids, firstListed->guid);
    if (survivors == 0) std::erase(guids, lastListed->guid);
}

void BezierCurve::OnPositionEdited() {
    Recalculate(nullptr, nullptr);
}

// The index counts groups, not virtual control points; one outside the path throws
// std::out_of_range.
ISelectable& BezierCurve::GetSelectable(int index, Curve3D&) {
    return *PointGroups.at(static_cast<size_t>(index));
}

int BezierCurve::NumSelectables(Curve3D&) {
    return static_cast<int>(PointGroups.size());
}

std::vector<SelectableGUID> BezierCurve::SelectAll(Curve3D&) {
    std::vector<SelectableGUID> guids;
    guids.reserve(PointGroups.size());
    for (const auto& group : PointGroups) guids.push_back(group->guid);
    return guids;
}

}  // namespace Marrowby::Quillon
