/*
 * Converts between the absolute curve-local positions that callers use and the handle offsets that
 * a group stores. Position reads and writes both pass through the axis lock of the owning path, so
 * they throw until an owner is set. Writing one handle of a locked group rewrites the other.
 */
#include "curve/geometry/PointGroup.h"

#include <stdexcept>
#include <string>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"

namespace Marrowby::Quillon {

using engine::Vector3;

namespace {

[[noreturn]] void ThrowBadIndex(const char* operation, PointGroupIndex index) {
    throw std::invalid_argument("PointGroup::" + std::string(operation) + ": point index " +
                                std::to_string(static_cast<int>(index)) + " is not -1, 0 or 1");
}

}  // namespace

PointGroup::PointGroup(bool lockState, Curve3D& curve, BezierCurve* owner_)
    : isPointLocked(lockState), guid(curve.guidFactory.IssueGUID(this)), owner(owner_) {}

PointGroup::PointGroup(const PointGroup& source, Curve3D* curve, BezierCurve* newOwner, bool createNewGuids)
    : isPointLocked(source.isPointLocked),
      leftTangent(source.leftTangent),
      rightTangent(source.rightTangent),
      position(source.position),
      owner(newOwner) {
    // The copy keeps its default identifier here, so a null `curve` is accepted unless new
    // identifiers are asked for.
    if (!createNewGuids) return;
    if (!curve) throw std::logic_error("PointGroup: new identifiers need a curve component to issue them");
    guid = curve->guidFactory.IssueGUID(this);
}

void PointGroup::SetPointLocked(bool state) {
    isPointLocked = state;
    // Unlocking changes neither handle; they only become free to differ from then on.
    if (state) rightTangent = -leftTangent;
}

DimensionLockMode PointGroup::LockMode() const {
    if (!owner) throw std::logic_error("PointGroup: not part of a path (owner is not set)");
    return owner->dimensionLockMode;
}

void PointGroup::SetPositionLocal(PointGroupIndex index, Vector3 value) {
    switch (index) {
        case PointGroupIndex::Position:
            position = LockAxis(value, LockMode());
            return;
        case PointGroupIndex::RightTangent:
            // The offset is taken from the axis-locked position, not the raw one. With y locked, a
            // stored position of (1, 5, 0) reads as (1, 0, 0); setting the handle to (3, 2, 0)
            // locks to (3, 0, 0) and stores (2, 0, 0), and a locked point's left handle becomes
            // (-2, 0, 0).
            rightTangent = LockAxis(value, LockMode()) - GetPositionLocal(PointGroupIndex::Position);
            if (isPointLocked) leftTangent = -rightTangent;
            return;
        case PointGroupIndex::LeftTangent:
            leftTangent = LockAxis(value, LockMode()) - GetPositionLocal(PointGroupIndex::Position);
            if (isPointLocked) rightTangent = -leftTangent;
            return;
    }
    ThrowBadIndex("SetPositionLocal", index);
}

Vector3 PointGroup::GetPositionLocal(PointGroupIndex index, bool reflect) const {
    const Vector3* offset = nullptr;
    switch (index) {
        case PointGroupIndex::Position:
            return LockAxis(position, LockMode());
        case PointGroupIndex::RightTangent:
            offset = &rightTangent;
            break;
        case PointGroupIndex::LeftTangent:
            offset = &leftTangent;
            break;
        default:
            // This call does not return, so `offset` is set whenever the switch is left.
            ThrowBadIndex("GetPositionLocal", index);
    }
    // Locking after the sum flattens the point and offset together, even if they were stored
    // before the lock mode changed.
    return LockAxis(reflect ? position - *offset : position + *offset, LockMode());
}

float PointGroup::GetDistance(const BezierCurve& positionCurve) const {
    return positionCurve.GetDistanceAtSegmentIndexAndTime(positionCurve.IndexOf(*this), 0);
}

void PointGroup::StoredFields(engine::FieldVisitor& v) {
    v.Field("isPointLocked", isPointLocked);
    v.Field("leftTangent", leftTangent);
    v.Field("rightTangent", rightTangent);
    v.Field("position", position);
    v.Record("guid", [this](engine::FieldVisitor& g) { guid.StoredFields(g); });
    v.Field("segmentIndex", segmentIndex);
}

}  // namespace Marrowby::Quillon
