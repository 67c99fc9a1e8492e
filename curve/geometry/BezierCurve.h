#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "curve/geometry/CurveNormalGenerationMode.h"
#include "curve/geometry/DimensionLockMode.h"
#include "curve/geometry/IActiveElement.h"
#include "curve/geometry/ISegmentTime.h"
#include "curve/geometry/Lanes.h"
#include "curve/geometry/PointGroup.h"
#include "curve/geometry/PointGroupIndex.h"
#include "curve/geometry/PointOnCurve.h"
#include "curve/geometry/Segment.h"
#include "curve/geometry/SelectableGUID.h"
#include "curve/geometry/SplitInsertionNeighborModification.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

class Curve3D;

// A path of cubic Bezier segments in the local space of its curve component, with its arc-length table.
//
// Control points are addressed by a virtual index: group g owns 3g - 1 (left handle), 3g (position) and
// 3g + 1 (right handle), and segment s runs through 3s .. 3s + 3. On a closed loop the last segment's
// 3n - 1 and 3n wrap to group 0.
//
// The table, the cumulative lengths and the references are derived: after any change of a control
// point, of the loop flag, the automatic tangents, the lock or normal mode or the owner's
// samplesPerSegment, call Recalculate before the next query.
class BezierCurve : public IActiveElement {
public:
    static constexpr float tangentSmoothingMin = 0.001f;

    std::vector<std::unique_ptr<PointGroup>> PointGroups;  // in path order
    DimensionLockMode dimensionLockMode = DimensionLockMode::none;
    CurveNormalGenerationMode normalGenerationMode = CurveNormalGenerationMode::MinimumDistance;
    Curve3D* owner = nullptr;  // supplies samplesPerSegment, placeLockedPoints and the identifier factory
    bool isClosedLoop = false;
    bool automaticTangents = false;
    float automaticTangentSmoothing = 0.35f;  // not clamped to tangentSmoothingMin here
    std::vector<Segment> segments;            // the arc-length table; empty until Recalculate
    // Segments per unit of length over the whole table, set with it: where the search for a distance starts.
    float segmentsPerLength = 0;

    BezierCurve() = default;
    // A deep copy that answers queries without a Recalculate (the mesh thread works on one). Groups get
    // new identifiers from the source owner's factory when `createNewGuids` is set, else the null one.
    BezierCurve(const BezierCurve& source, bool createNewGuids);
    // Groups point back at their path, so a path is never copied or moved implicitly.
    BezierCurve(const BezierCurve&) = delete;
    BezierCurve& operator=(const BezierCurve&) = delete;

    int NumSegments() const {
        const int n = static_cast<int>(PointGroups.size());
        return isClosedLoop ? n : n - 1;
    }
    int NumControlPoints() const;

    void RegenSegmentIndicies();
    // The two groups of a new path; does not recalculate.
    void Initialize();

    // Virtual indices.
    int GetPointGroupIndex(int virtualIndex) const;
    PointGroupIndex GetPointTypeByIndex(int virtualIndex) const;
    PointGroup& GetPointGroupByIndex(int virtualIndex) const;
    int GetParentVirtualIndex(int virtualIndex) const;
    int GetVirtualIndex(int segmentIndex, int pointIndex) const;
    static int GetVirtualIndexByType(int groupIndex, PointGroupIndex type);
    // The opposite handle; raises std::logic_error for anything but the three point types.
    static PointGroupIndex GetOtherTangentIndex(PointGroupIndex type);

    // Control points by virtual index, or by (segment, point 0..3).
    engine::Vector3 operator[](int virtualIndex) const;
    engine::Vector3 operator()(int segmentIndex, int pointIndex) const;
    void SetControlPoint(int virtualIndex, engine::Vector3 value);
    void SetControlPoint(int segmentIndex, int pointIndex, engine::Vector3 value);

    bool GetPointLockState(int virtualIndex) const;
    bool GetPointLockState(int segmentIndex, int pointIndex) const;
    void SetPointLockState(int virtualIndex, bool state);
    void SetPointLockState(int segmentIndex, int pointIndex, bool state);

    // P0..P3 of a segment, read from its two groups; std::out_of_range for a segment the path lacks.
    std::array<engine::Vector3, 4> GetSegmentControlPoints(int segmentIndex) const {
        if (segmentIndex < 0 || segmentIndex >= NumSegments()) ThrowNoSegment(segmentIndex);
        // The closing segment of a loop ends at group 0; a comparison, not a division, finds it.
        const size_t next = static_cast<size_t>(segmentIndex) + 1 == PointGroups.size()
                                ? 0
                                : static_cast<size_t>(segmentIndex) + 1;
        const PointGroup& from = *PointGroups[static_cast<size_t>(segmentIndex)];
        const PointGroup& to = *PointGroups[next];
        if (from.owner != this || to.owner != this) ThrowForeignGroup(segmentIndex);
        std::array<engine::Vector3, 4> points{from.position, from.position + from.rightTangent,
                                              to.position + to.leftTangent, to.position};
        if (dimensionLockMode != DimensionLockMode::none) LockAxes(points, dimensionLockMode);
        return points;
    }
    // The position and the unit tangent of the segment through `controlPoints`: the lerps of
    // SolvePositionAtTime and SolveTangentAtTime, in their order, for callers that hold the points.
    static engine::Vector3 PositionOnSegment(const std::array<engine::Vector3, 4>& p, float time) {
        return Lanes::ToVector3(Lanes::CubicPoint(LoadControlPoints(p), time));
    }
    static engine::Vector3 TangentOnSegment(const std::array<engine::Vector3, 4>& p, float time) {
        return Lanes::ToVector3(Lanes::Normalized(Lanes::CubicDirection(LoadControlPoints(p), time)));
    }
    static Lanes::Cubic LoadControlPoints(const std::array<engine::Vector3, 4>& p) {
        return {Lanes::Load(p[0]), Lanes::Load(p[1]), Lanes::Load(p[2]), Lanes::Load(p[3])};
    }
    engine::Vector3 GetSegmentPositionAtTime(int segmentIndex, float time) const;
    // Unit tangent; zero where the derivative vanishes (a handle of zero length at an end).
    engine::Vector3 GetSegmentTangentAtTime(int segmentIndex, float time) const;
    // de Casteljau over `length` consecutive control points from `startIndex`, time clamped to [0, 1].
    engine::Vector3 SolvePositionAtTime(int startIndex, int length, float time) const;
    // The same over the differences of consecutive control points: a third of the cubic's derivative.
    engine::Vector3 SolveTangentAtTime(int startIndex, int length, float time) const;
    // The intermediate de Casteljau points that split a segment at `time`.
    void SolvePositionAtTimeTangents(int startIndex, int length, float time, engine::Vector3& leftTangent,
                                     engine::Vector3& rightTangent, engine::Vector3& preLeftTangent,
                                     engine::Vector3& postRightTangent) const;

    // Rebuilds the derived data and returns the first stored sample (null for a path without segments),
    // which the caller may pass on as the hint of the next path. The hint only picks between the default
    // reference and its opposite. `recalculateOnlyIndicies` resamples just those segments of an existing
    // table and limits the automatic tangents to those groups.
    PointOnCurve* Recalculate(const PointOnCurve* referenceHint = nullptr,
                              const std::unordered_set<int>* recalculateOnlyIndicies = nullptr);

    float GetLength() const { return segments.at(static_cast<size_t>(NumSegments() - 1)).cummulativeLength; }
    // The point at a distance, curve-local. Open paths clamp the distance to [0, length]; closed loops
    // wrap it when it lies outside (length itself gives the end of the last segment).
    PointOnCurve GetPointAtDistance(float distance, bool needsTangent) const;
    // The distance at a time of a segment; (number of segments, 0) is the end, the last group of an open
    // path.
    float GetDistanceAtSegmentIndexAndTime(int segmentIndex, float time) const;
    float WrappedDistanceBetween(float distance1, float distance2) const;
    // The live stored samples of all segments in path order, joints twice; valid until the next Recalculate.
    std::vector<PointOnCurve*> GetSamplePoints();
    // Evenly spaced points over the whole path, never further apart than `spacing`.
    std::vector<PointOnCurve> GetPointsWithSpacing(float spacing) const;

    engine::Vector3 GetDefaultReferenceVector(engine::Vector3 tangent) const;
    // The direction every reference leans to: the normal of the locked plane, or the bias axis of the
    // normal mode; none for the rotation-minimising frame, which carries the previous reference along.
    std::optional<engine::Vector3> FixedReferenceDirection() const {
        switch (dimensionLockMode) {
            case DimensionLockMode::x:
                return engine::Vector3::right();
            case DimensionLockMode::y:
                return engine::Vector3::up();
            case DimensionLockMode::z:
                return engine::Vector3::forward();
            case DimensionLockMode::none:
                break;
        }
        switch (normalGenerationMode) {
            case CurveNormalGenerationMode::BiasTowardsUp:
                return engine::Vector3::up();
            case CurveNormalGenerationMode::BiasTowardsRight:
                return engine::Vector3::right();
            case CurveNormalGenerationMode::BiasTowardsForward:
                return engine::Vector3::forward();
            case CurveNormalGenerationMode::MinimumDistance:
                break;
        }
        return std::nullopt;
    }

    // Index of `group` in PointGroups, -1 when it is not there.
    int IndexOf(const PointGroup& group) const;
    // The owning component, or std::logic_error naming what needed it.
    Curve3D& RequireOwner(const char* needs) const;

    void StoredFields(engine::FieldVisitor& v);

    // Editing. AppendPoint and InsertSegmentAfterIndex leave the table stale for the caller to
    // Recalculate; the others recalculate themselves.

    // Appends a group one unit on from the last one.
    void AddDefaultSegment();
    // A new group at the start (`isPrepend`) or the end, its handles pointing along the new segment;
    // the old end group's outer handle mirrors its inner one.
    SelectableGUID AppendPoint(bool isPrepend, bool lockPlacedPoint, engine::Vector3 newPointPos);
    // Splits segment `splitPoint.SegmentIndex()` at its time with a new group. Keyframe anchors are not
    // adjusted. std::out_of_range for a segment outside the groups.
    SelectableGUID InsertSegmentAfterIndex(const ISegmentTime& splitPoint, bool lockPlacedPoint,
                                           SplitInsertionNeighborModification shouldModifyNeighbors);
    // Deletes the listed groups, keeping at least two, and moves every keyframe of `curve`'s profiles so
    // it stays at the same fraction of the stretch of track that replaces them.
    bool Delete(std::vector<SelectableGUID>& guids, Curve3D& curve) override;
    // Removes the listed groups; keyframes are not touched.
    bool DeleteGuids(const std::vector<SelectableGUID>& guids, Curve3D& curve);
    // Takes identifiers of this path's groups out of `guids` so that at least two groups survive.
    void DontDeleteAllTheGuids(std::vector<SelectableGUID>& guids) const;
    void OnPositionEdited();

    std::string GetPointName() const override { return "position"; }
    ISelectable& GetSelectable(int index, Curve3D& curve) override;
    int NumSelectables(Curve3D& curve) override;
    std::vector<SelectableGUID> SelectAll(Curve3D& curve) override;

private:
    [[noreturn]] void ThrowNoSegment(int segmentIndex) const;
    [[noreturn]] static void ThrowForeignGroup(int segmentIndex);
    static void LockAxes(std::array<engine::Vector3, 4>& points, DimensionLockMode lockMode);
    engine::Vector3 GetTangent(int virtualIndex) const;
    void ApplyAutomaticTangents(const std::unordered_set<int>* recalculateOnlyIndicies);
    void CalculateCummulativeLengths();
    void CalculateReferences(const PointOnCurve* referenceHint);
    // GetPointAtDistance for one value of needsTangent: without the tangent, the frame step knows it is
    // zero and leaves out what a zero tangent does not change.
    template <bool needsTangent>
    PointOnCurve PointAtDistance(float distance) const;
    // GetDistanceAtSegmentIndexAndTime with each of its checks in turn, for the end and bad input.
    float DistanceAtAnyAnchor(int segmentIndex, float time) const;
    // Distance from the start of the path to the start of segment s.
    float StartOfSegment(int segmentIndex) const;
};

}  // namespace Marrowby::Quillon
