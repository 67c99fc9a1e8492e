#include "curve/geometry/BezierCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "curve/geometry/Curve3D.h"
#include "curve/geometry/Errors.h"
#include "curve/geometry/UpperBound.h"
#include "curve/geometry/Utils.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Marrowby::Quillon {

using engine::Quaternion;
using engine::Vector3;

namespace {

// de Casteljau over `count` points given by `point(k)`, in place. The same lerps, in the same order, as
// the recursive definition; a cubic needs no allocation.
template <class Point>
Vector3 DeCasteljau(const char* operation, int count, float time, Point point) {
    // One point has nothing to interpolate, so callers that shorten a range, as
    // SolvePositionAtTimeTangents does, must still leave two.
    if (count < 2) {
        throw std::invalid_argument(std::string("BezierCurve::") + operation + ": length " +
                                    std::to_string(count) + " is below 2");
    }
    Vector3 local[4];
    std::vector<Vector3> larger;
    Vector3* p = local;
    if (count > 4) {
        larger.resize(static_cast<size_t>(count));
        p = larger.data();
    }
    for (int k = 0; k < count; ++k) p[k] = point(k);
    // Each level leaves one point fewer. Going up in k is what makes the in-place update work: p[k
    // + 1] still holds the previous level's value when p[k] is overwritten.
    for (int level = count - 1; level > 0; --level)
        for (int k = 0; k < level; ++k) p[k] = Vector3::Lerp(p[k], p[k + 1], time);
    return p[0];
}

}  // namespace

BezierCurve::BezierCurve(const BezierCurve& source, bool createNewGuids)
    : dimensionLockMode(source.dimensionLockMode),
      normalGenerationMode(source.normalGenerationMode),
      owner(source.owner),
      isClosedLoop(source.isClosedLoop),
      automaticTangents(source.automaticTangents),
      automaticTangentSmoothing(source.automaticTangentSmoothing),
      segments(source.segments),
      segmentsPerLength(source.segmentsPerLength) {
    PointGroups.reserve(source.PointGroups.size());
    for (const auto& group : source.PointGroups)
        PointGroups.push_back(std::make_unique<PointGroup>(*group, source.owner, this, createNewGuids));
    RegenSegmentIndicies();
}

// An open path leaves out the first group's left tangent and the last group's right one: two
// groups give 4 points when open and 6 when closed.
int BezierCurve::NumControlPoints() const {
    int n = static_cast<int>(PointGroups.size());
    return isClosedLoop ? 3 * n : 3 * n - 2;
}

// The stored index is the group's place in the list, so it has to be renewed whenever groups are
// added, removed or reordered.
void BezierCurve::RegenSegmentIndicies() {
    for (size_t i = 0; i < PointGroups.size(); ++i) PointGroups[i]->segmentIndex = static_cast<int>(i);
}

// Appends two groups without clearing the list, so it is meant for a path that has none. Tangents
// are stored as offsets from their anchor: the second group's left point (0, 1, 0) becomes (-1, 0,
// 0).
void BezierCurve::Initialize() {
    Curve3D& curve = RequireOwner("Initialize");
    auto add = [&](Vector3 position, Vector3 left, Vector3 right) {
        auto group = std::make_unique<PointGroup>(curve.placeLockedPoints, curve, this);
        group->position = position;
        group->leftTangent = left - position;
        group->rightTangent = right - position;
        PointGroups.push_back(std::move(group));
    };
    add({0, 0, 0}, {-1, 0, 0}, {1, 0, 0});
    add({1, 1, 0}, {0, 1, 0}, {2, 1, 0});
    RegenSegmentIndicies();
}

// Adding 1 before the division makes a left tangent count towards the anchor that follows it: 2, 3
// and 4 all give group 1. The modulo wraps the closing segment, so with two groups 5 and 6 give
// group 0. An index of -1, the first group's left tangent, gives 0 as well.
int BezierCurve::GetPointGroupIndex(int virtualIndex) const {
    int n = static_cast<int>(PointGroups.size());
    if (n == 0)
        throw std::out_of_range("BezierCurve: control point " + std::to_string(virtualIndex) +
                                " of a path without groups");
    return ((virtualIndex + 1) / 3) % n;
}

PointGroupIndex BezierCurve::GetPointTypeByIndex(int virtualIndex) const {
    int n = static_cast<int>(PointGroups.size());
    // The closing segment's last two points belong to group 0.
    if (virtualIndex == 3 * n) return PointGroupIndex::Position;
    // With two groups, index 5 lands here. The subtraction below would give 5 - 0 = 5 for it,
    // which is no point type, because its group has wrapped to 0.
    if (virtualIndex == 3 * n - 1) return PointGroupIndex::LeftTangent;
    if (virtualIndex == 3 * n - 2) return PointGroupIndex::RightTangent;
    // The enum's values -1, 0 and 1 are the offsets from the anchor's index: index 2 belongs to
    // group 1, so 2 - 3 = -1, the left tangent.
    return static_cast<PointGroupIndex>(virtualIndex - 3 * GetPointGroupIndex(virtualIndex));
}

PointGroup& BezierCurve::GetPointGroupByIndex(int virtualIndex) const {
    return *PointGroups.at(static_cast<size_t>(GetPointGroupIndex(virtualIndex)));
}

// Gives the index of the anchor that a point belongs to: 2 and 4 both give 3. On a closed path of
// two groups, 5 gives 0 and not 6.
int BezierCurve::GetParentVirtualIndex(int virtualIndex) const {
    return 3 * GetPointGroupIndex(virtualIndex);
}

// A joint has two spellings: point 3 of segment 0 and point 0 of segment 1 are both index 3.
int BezierCurve::GetVirtualIndex(int segmentIndex, int pointIndex) const {
    return 3 * segmentIndex + pointIndex;
}

// The left tangent of group 0 comes out as -1, which GetPointGroupIndex and GetPointTypeByIndex
// both accept.
int BezierCurve::GetVirtualIndexByType(int groupIndex, PointGroupIndex type) {
    return 3 * groupIndex + static_cast<int>(type);
}

PointGroupIndex BezierCurve::GetOtherTangentIndex(PointGroupIndex type) {
    switch (type) {
        case PointGroupIndex::LeftTangent:
            return PointGroupIndex::RightTangent;
        case PointGroupIndex::Position:
            return PointGroupIndex::Position;
        case PointGroupIndex::RightTangent:
            return PointGroupIndex::LeftTangent;
    }
    throw std::logic_error("BezierCurve::GetOtherTangentIndex: point index " +
                           std::to_string(static_cast<int>(type)) + " is not -1, 0 or 1");
}

Vector3 BezierCurve::operator[](int virtualIndex) const {
    return GetPointGroupByIndex(virtualIndex).GetPositionLocal(GetPointTypeByIndex(virtualIndex), false);
}

Vector3 BezierCurve::operator()(int segmentIndex, int pointIndex) const {
    return (*this)[GetVirtualIndex(segmentIndex, pointIndex)];
}

// Goes through the group instead of writing a stored point, since tangents are kept relative to
// the anchor. The sampled segments are not touched here and keep their old lengths until
// Recalculate.
void BezierCurve::SetControlPoint(int virtualIndex, Vector3 value) {
    GetPointGroupByIndex(virtualIndex).SetPositionLocal(GetPointTypeByIndex(virtualIndex), value);
}

void BezierCurve::SetControlPoint(int segmentIndex, int pointIndex, Vector3 value) {
    SetControlPoint(GetVirtualIndex(segmentIndex, pointIndex), value);
}

bool BezierCurve::GetPointLockState(int virtualIndex) const {
    return GetPointGroupByIndex(virtualIndex).GetIsPointLocked();
}

bool BezierCurve::GetPointLockState(int segmentIndex, int pointIndex) const {
    return GetPointLockState(GetVirtualIndex(segmentIndex, pointIndex));
}

void BezierCurve::SetPointLockState(int virtualIndex, bool state) {
    GetPointGroupByIndex(virtualIndex).SetPointLocked(state);
}

void BezierCurve::SetPointLockState(int segmentIndex, int pointIndex, bool state) {
    SetPointLockState(GetVirtualIndex(segmentIndex, pointIndex), state);
}

// The plain difference to the next control point, without the factor of the curve's degree, so
// tangents solved from it have the derivative's direction but not its size.
Vector3 BezierCurve::GetTangent(int virtualIndex) const {
    return (*this)[virtualIndex + 1] - (*this)[virtualIndex];
}

void BezierCurve::ThrowNoSegment(int segmentIndex) const {
    throw std::out_of_range("BezierCurve: segment " + std::to_string(segmentIndex) + " of " +
                            std::to_string(NumSegments()));
}

void BezierCurve::LockAxes(std::array<Vector3, 4>& points, DimensionLockMode lockMode) {
    for (Vector3& p : points) p = PointGroup::LockAxis(p, lockMode);
}

void BezierCurve::ThrowForeignGroup(int segmentIndex) {
    throw std::logic_error("BezierCurve: segment " + std::to_string(segmentIndex) +
                           " has a group that belongs to another path");
}

Vector3 BezierCurve::GetSegmentPositionAtTime(int segmentIndex, float time) const {
    return PositionOnSegment(GetSegmentControlPoints(segmentIndex), time);
}

Vector3 BezierCurve::GetSegmentTangentAtTime(int segmentIndex, float time) const {
    return TangentOnSegment(GetSegmentControlPoints(segmentIndex), time);
}

// Start 3 with length 4 is segment 1 and takes the short way. Other starts and lengths, such as
// the partial ranges of SolvePositionAtTimeTangents, go through the virtual indices one point at a
// time.
Vector3 BezierCurve::SolvePositionAtTime(int startIndex, int length, float time) const {
    // A whole segment, the common case, reads its two groups directly.
    if (length == 4 && startIndex >= 0 && startIndex % 3 == 0 && startIndex / 3 < NumSegments())
        return GetSegmentPositionAtTime(startIndex / 3, time);
    return DeCasteljau("SolvePositionAtTime", length, time, [&](int k) { return (*this)[startIndex + k]; });
}

// Here the length counts differences, not points: a whole cubic takes 3, and the last difference
// reads the point at startIndex + 3.
Vector3 BezierCurve::SolveTangentAtTime(int startIndex, int length, float time) const {
    return DeCasteljau("SolveTangentAtTime", length, time, [&](int k) { return GetTangent(startIndex + k); });
}

// Gives the inner control points for splitting a segment at the time. For a cubic, the left half
// is its start, preLeftTangent, leftTangent and the split point; the right half is the split
// point, rightTangent, postRightTangent and its end. The length must be at least 4, or the two
// shortest ranges fall below two points and throw.
void BezierCurve::SolvePositionAtTimeTangents(int startIndex, int length, float time, Vector3& leftTangent,
                                              Vector3& rightTangent, Vector3& preLeftTangent,
                                              Vector3& postRightTangent) const {
    leftTangent = SolvePositionAtTime(startIndex, length - 1, time);
    rightTangent = SolvePositionAtTime(startIndex + 1, length - 1, time);
    preLeftTangent = SolvePositionAtTime(startIndex, length - 2, time);
    postRightTangent = SolvePositionAtTime(startIndex + 2, length - 2, time);
}

PointOnCurve* BezierCurve::Recalculate(const PointOnCurve* referenceHint,
                                       const std::unordered_set<int>* recalculateOnlyIndicies) {
    // Automatic tangents move control points, so they have to be settled before the segments are
    // sampled from them.
    if (automaticTangents) ApplyAutomaticTangents(recalculateOnlyIndicies);

    const int count = NumSegments();
    // The partial way refreshes entries in place and never resizes the list, so it fits only while
    // the number of segments is unchanged. An empty list falls through to the full rebuild.
    if (recalculateOnlyIndicies && !segments.empty()) {
        for (int s : *recalculateOnlyIndicies)
            segments.at(static_cast<size_t>(s)).Recalculate(*this, s, s == count - 1);
    } else {
        // This destroys the old samples before CalculateReferences reads the hint, so the hint has
        // to point outside this path's own segments.
        segments.clear();
        segments.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int s = 0; s < count; ++s) segments.emplace_back(*this, s, s == count - 1);
    }
    // Both passes cover the whole path even after a partial refresh: a new length in one segment
    // shifts the start of those after it, and references are carried from sample to sample.
    CalculateCummulativeLengths();
    CalculateReferences(referenceHint);
    // The pointer leads into the segments' own storage and does not outlive the next rebuild. It
    // is null when there are no segments.
    return segments.empty() ? nullptr : &segments.front().samples.front();
}

void BezierCurve::ApplyAutomaticTangents(const std::unordered_set<int>* recalculateOnlyIndicies) {
    const int n = static_cast<int>(PointGroups.size());
    const float smoothing = automaticTangentSmoothing;
    auto listed = [&](int i) { return !recalculateOnlyIndicies || recalculateOnlyIndicies->contains(i); };
    auto group = [&](int i) -> PointGroup& { return *PointGroups.at(static_cast<size_t>(i)); };
    auto point = [&](int i) { return group(i).GetPositionLocal(PointGroupIndex::Position); };

    if (!isClosedLoop) {
        // An end has a single neighbour, so its tangent points straight at it: anchors at x = 0
        // and x = 3 with a smoothing of 0.5 put the right tangent at x = 1.5.
        if (listed(0)) {
            group(0).SetPointLocked(true);
            group(0).SetPositionLocal(PointGroupIndex::RightTangent,
                                      point(0) + (point(1) - point(0)) * smoothing);
        }
        // The list names segments, and the last group is the end of segment n - 2: with four
        // groups, listing segment 2 updates group 3.
        if (listed(n - 2)) {
            group(n - 1).SetPointLocked(true);
            group(n - 1).SetPositionLocal(PointGroupIndex::LeftTangent,
                                          point(n - 1) + (point(n - 2) - point(n - 1)) * smoothing);
        }
    }
    const int first = isClosedLoop ? 0 : 1;
    const int end = isClosedLoop ? n : n - 1;
    for (int i = first; i < end; ++i) {
        if (!listed(i)) continue;
        // The tangent follows the bisector of the incoming and outgoing chords, and its length
        // comes from the shorter one so that a long neighbour cannot stretch it: straight chords
        // of 4 and 1 with a smoothing of 0.5 give 0.5. ModInt lets the ends of a closed path see
        // each other.
        Vector3 a = point(i) - point(Utils::ModInt(i - 1, n));
        Vector3 b = point(Utils::ModInt(i + 1, n)) - point(i);
        Vector3 direction = (a.Normalized() + b.Normalized()).Normalized();
        float length = std::sqrt(std::min(a.SqrMagnitude(), b.SqrMagnitude()));
        group(i).SetPositionLocal(PointGroupIndex::RightTangent, point(i) + direction * length * smoothing);
    }
}

void BezierCurve::CalculateCummulativeLengths() {
    float sum = 0;
    for (Segment& segment : segments) {
        for (PointOnCurve& sample : segment.samples)
            sample.distanceFromStartOfCurve = sum + sample.distanceFromStartOfSegment;
        sum += segment.length;
        segment.cummulativeLength = sum;
    }
    segmentsPerLength = static_cast<float>(segments.size()) / sum;
}

void BezierCurve::CalculateReferences(const PointOnCurve* referenceHint) {
    std::vector<PointOnCurve*> samples = GetSamplePoints();
    if (samples.empty()) return;
    const size_t n = samples.size();
    PointOnCurve& start = *samples[0];

    Vector3 reference = GetDefaultReferenceVector(start.tangent);
    if (referenceHint) {
        // The hint only decides the sign. Its reference is turned along with the tangent, and if
        // the result points away from the default one, the default is flipped, so a rebuilt path
        // keeps the side it had.
        Vector3 hinted =
            Quaternion::FromToRotation(referenceHint->tangent, start.tangent) * referenceHint->reference;
        if (Vector3::Dot(hinted, reference) < 0) reference = -reference;
    }
    reference = reference.Normalized();
    start.reference = reference;
    // Each reference is derived from the one before it, so the order is fixed, and normalizing at
    // every step keeps length errors from building up along the path.
    for (size_t k = 0; k + 1 < n; ++k) {
        samples[k + 1]->CalculateReference(*samples[k], reference, *this);
        reference = samples[k + 1]->reference.Normalized();
        samples[k + 1]->reference = reference;
    }

    if (!isClosedLoop) return;
    // The frame carried round the loop comes back twisted; spread the twist evenly so that the end meets
    // the start.
    PointOnCurve& end = *samples[n - 1];
    // The end sample now takes the reference that follows from the start, and the angle between
    // the carried one and this one is the twist to spread.
    Vector3 carried = end.reference;
    end.CalculateReference(start, start.reference, *this);
    float twist = Vector3::SignedAngle(carried, end.reference, end.tangent);
    // The start is left alone and the end has already been set. With five samples and a twist of
    // 40 degrees, the three between turn by 10, 20 and 30.
    for (size_t u = 1; u + 1 < n; ++u) {
        PointOnCurve& sample = *samples[u];
        float angle = twist * static_cast<float>(u) / static_cast<float>(n - 1);
        sample.reference = Quaternion::AngleAxis(angle, sample.tangent) * sample.reference;
    }
}

PointOnCurve BezierCurve::GetPointAtDistance(float distance, bool needsTangent) const {
    return needsTangent ? PointAtDistance<true>(distance) : PointAtDistance<false>(distance);
}

template <bool needsTangent>
PointOnCurve BezierCurve::PointAtDistance(float distance) const {
    RequireFinite(distance, "BezierCurve::GetPointAtDistance", "distance");
    const float length = GetLength();
    const bool wraps = isClosedLoop && (distance < 0 || distance > length);
    const float along =
        wraps ? Utils::ModFloat(distance, length) : engine::Mathf::Clamp(distance, 0.0f, length);
    // The first segment that ends beyond the distance; a distance on a joint starts the next segment. The
    // search starts where an even speed would put the distance; unless it wraps, the distance itself gives
    // that place (the clamp only moves it to an end), without waiting for the length.
    const auto found = UpperBoundNear(segments.begin(), segments.end(),
                                      EvenPlace(wraps ? along : distance, segmentsPerLength), along,
                                      [](const Segment& segment) { return segment.cummulativeLength; });
    if (found != segments.end()) {
        const int s = static_cast<int>(found - segments.begin());
        const Segment& segment = *found;
        // StartOfSegment(s) read off the iterator, which the index is a division away from.
        const float start = found == segments.begin() ? 0.0f : found[-1].cummulativeLength;
        // Rounding in the cumulative sums can leave the remainder a hair past the segment's own length.
        const float remaining = std::min(along - start, segment.length);
        const PointOnCurve* lower = nullptr;
        Vector3 lowerReference;
        float time = segment.GetTimeAtLength(remaining, lower, lowerReference);
        const Lanes::Cubic controlPoints = LoadControlPoints(GetSegmentControlPoints(s));
        const Lanes::Vec position = Lanes::CubicPoint(controlPoints, time);
        const Lanes::Vec tangent =
            needsTangent ? Lanes::Normalized(Lanes::CubicDirection(controlPoints, time)) : Lanes::Vec{};
        PointOnCurve point(time, remaining, Lanes::ToVector3(position), s, Lanes::ToVector3(tangent));
        point.distanceFromStartOfCurve = remaining + start;
        point.reference = Lanes::ToVector3(PointOnCurve::CarryReference(
            Lanes::Load(lower->position), Lanes::Load(lower->tangent), Lanes::Load(lowerReference), position,
            tangent, FixedReferenceDirection()));
        return point;
    }

    // Past every segment: the end of the path, with the last sample's frame.
    const int last = NumSegments() - 1;
    const Segment& segment = segments.at(static_cast<size_t>(last));
    PointOnCurve point(1, segment.length, GetSegmentPositionAtTime(last, 1), last,
                       needsTangent ? GetSegmentTangentAtTime(last, 1) : Vector3::zero());
    point.distanceFromStartOfCurve = segment.length + StartOfSegment(last);
    point.reference = segment.samples.back().reference;
    return point;
}

float BezierCurve::GetDistanceAtSegmentIndexAndTime(int segmentIndex, float time) const {
    // Samplers and followers ask every frame: an anchor in the table passes one test, and the end and bad
    // input take the path that checks each in turn. Out of line: inline, it made the keyframe's distance
    // too large to inline into the scans of cached distances.
    if (static_cast<size_t>(segmentIndex) < segments.size()) {
        const Segment& segment = segments[static_cast<size_t>(segmentIndex)];
        if (0 <= time && time <= 1 && !segment.samples.empty() && segment.samples[0].time <= time)
            return segment.DistanceAtCheckedTime(time) + StartOfSegment(segmentIndex);
    }
    return DistanceAtAnyAnchor(segmentIndex, time);
}

float BezierCurve::StartOfSegment(int segmentIndex) const {
    return segmentIndex > 0 ? segments[static_cast<size_t>(segmentIndex - 1)].cummulativeLength : 0.0f;
}

float BezierCurve::DistanceAtAnyAnchor(int segmentIndex, float time) const {
    RequireFinite(time, "BezierCurve::GetDistanceAtSegmentIndexAndTime", "time");
    // (number of segments, 0) is the last group of an open path: the end.
    if (time == 0 && segmentIndex == static_cast<int>(segments.size())) return GetLength();
    float within = segments.at(static_cast<size_t>(segmentIndex)).GetDistanceAtTime(time);
    return within + StartOfSegment(segmentIndex);
}

// On a loop the short way may cross the start: at a length of 10, distances 1 and 9 are 8 apart
// directly but 2 apart across the joint. This holds for distances within one lap.
float BezierCurve::WrappedDistanceBetween(float distance1, float distance2) const {
    float direct = std::fabs(distance1 - distance2);
    if (!isClosedLoop) return direct;
    const float length = GetLength();
    return std::min(
        {direct, std::fabs(distance1 - length - distance2), std::fabs(distance2 - length - distance1)});
}

// The samples come in path order, as pointers into the segments, so that CalculateReferences can
// write through them. A rebuild of the segments invalidates them.
std::vector<PointOnCurve*> BezierCurve::GetSamplePoints() {
    size_t total = 0;
    for (const Segment& segment : segments) total += segment.samples.size();
    std::vector<PointOnCurve*> points;
    points.reserve(total);
    for (Segment& segment : segments)
        for (PointOnCurve& sample : segment.samples) points.push_back(&sample);
    return points;
}

std::vector<PointOnCurve> BezierCurve::GetPointsWithSpacing(float spacing) const {
    // Written as a negation so that a NaN spacing is refused too; the check on the point count
    // below works the same way.
    if (!(spacing > 0))
        throw std::invalid_argument("BezierCurve::GetPointsWithSpacing: spacing " + std::to_string(spacing) +
                                    " is not positive");
    const float length = GetLength();
    // A count beyond this is no mesh a device can hold, and beyond an int it is no count at all.
    constexpr float MAX_POINTS = 1e6f;
    if (!(length / spacing <= MAX_POINTS))
        throw std::invalid_argument("BezierCurve::GetPointsWithSpacing: a length of " +
                                    std::to_string(length) + " at a spacing of " + std::to_string(spacing) +
                                    " needs more than 1000000 points");
    // Rounding up makes the real spacing even and no wider than asked: a length of 10 at 3 gives 4
    // steps of 2.5. An open path gets 5 points with both ends; a closed one gets 4, since a fifth
    // would repeat the first.
    const int steps = static_cast<int>(std::ceil(length / spacing));
    const int count = isClosedLoop ? steps : steps + 1;
    std::vector<PointOnCurve> points;
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        points.push_back(
            GetPointAtDistance(length * static_cast<float>(i) / static_cast<float>(steps), true));
    return points;
}

Vector3 BezierCurve::GetDefaultReferenceVector(Vector3 tangent) const {
    // The rotation-minimising frame starts from up.
    Vector3 direction = FixedReferenceDirection().value_or(Vector3::up());
    // Projecting removes the part along the tangent, so the reference starts at a right angle to
    // the path.
    return Vector3::ProjectOnPlane(direction, tangent).Normalized();
}

// Compares addresses, not contents, so an equal group of a copied path is not found and gives -1.
int BezierCurve::IndexOf(const PointGroup& group) const {
    for (size_t i = 0; i < PointGroups.size(); ++i)
        if (PointGroups[i].get() == &group) return static_cast<int>(i);
    return -1;
}

Curve3D& BezierCurve::RequireOwner(const char* needs) const {
    if (!owner)
        throw std::logic_error(std::string("BezierCurve: ") + needs +
                               " needs the owning Curve3D (owner is not set)");
    return *owner;
}

void BezierCurve::StoredFields(engine::FieldVisitor& v) {
    engine::ListField(v, "PointGroups", PointGroups,
                      [](std::unique_ptr<PointGroup>& group, engine::FieldVisitor& g) {
                          // On reading, the list can hold empty entries that need a group before
                          // their fields can be filled.
                          if (!group) group = std::make_unique<PointGroup>();
                          group->StoredFields(g);
                      });
    v.Field("dimensionLockMode", dimensionLockMode);
    v.Field("normalGenerationMode", normalGenerationMode);
    v.Field("isClosedLoop", isClosedLoop);
    v.Field("automaticTangents", automaticTangents);
    v.Field("automaticTangentSmoothing", automaticTangentSmoothing);
    if (!v.IsReading()) return;
    // Every query of a path runs between two points; fewer leave nothing to place anything on.
    if (PointGroups.size() < 2)
        v.Fail("PointGroups", "a path needs at least 2 points, not " + std::to_string(PointGroups.size()));
    // The link back to the path is not among the stored fields, so it is set again after reading.
    // The sampled segments are not stored either, which leaves Recalculate to fill them.
    for (auto& group : PointGroups) group->owner = this;
}

}  // namespace Marrowby::Quillon
