#pragma once

#include "curve/geometry/DimensionLockMode.h"
#include "curve/geometry/ISelectable.h"
#include "curve/geometry/PointGroupIndex.h"
#include "curve/geometry/SelectableGUID.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

class BezierCurve;
class Curve3D;

// One control point of a path with its two handles. The handles are stored as offsets, so moving the
// point carries them along. Groups are held by address (the identifier factory and the path refer to
// them), so they are neither copied nor moved implicitly.
class PointGroup : public ISelectable {
public:
    bool isPointLocked = false;  // while set, the handles mirror each other through the point
    engine::Vector3 leftTangent;
    engine::Vector3 rightTangent;
    engine::Vector3 position;  // curve-local
    SelectableGUID guid;
    int segmentIndex = 0;          // index in the owner's PointGroups
    BezierCurve* owner = nullptr;  // not stored; set again after loading

    // An empty group for stored data to fill.
    PointGroup() = default;
    // A group at the origin with zero handles and a new identifier from the component's factory.
    PointGroup(bool lockState, Curve3D& curve, BezierCurve* owner_);
    // Copies the lock flag, the handles and the position into `newOwner`. A new identifier comes from
    // `curve`'s factory when `createNewGuids` is set; otherwise the copy has the null identifier.
    PointGroup(const PointGroup& source, Curve3D* curve, BezierCurve* newOwner, bool createNewGuids);
    PointGroup(const PointGroup&) = delete;
    PointGroup& operator=(const PointGroup&) = delete;

    SelectableGUID GetGUID() const override { return guid; }

    bool GetIsPointLocked() const { return isPointLocked; }
    // Locking mirrors the left handle into the right one at once: the left handle wins.
    void SetPointLocked(bool state);

    static engine::Vector3 LockAxis(engine::Vector3 vector, DimensionLockMode lockMode) {
        switch (lockMode) {
            case DimensionLockMode::none:
                return vector;
            case DimensionLockMode::x:
                return {0, vector.y, vector.z};
            case DimensionLockMode::y:
                return {vector.x, 0, vector.z};
            case DimensionLockMode::z:
                return {vector.x, vector.y, 0};
        }
        return engine::Vector3::zero();
    }

    // `value` is an absolute curve-local position, for the point or for one of its handles.
    void SetPositionLocal(PointGroupIndex index, engine::Vector3 value);
    // Absolute curve-local position of the point or a handle; `reflect` mirrors a handle through the point.
    engine::Vector3 GetPositionLocal(PointGroupIndex index, bool reflect = false) const;

    // The group's distance along `positionCurve`.
    float GetDistance(const BezierCurve& positionCurve) const;

    void StoredFields(engine::FieldVisitor& v);

private:
    DimensionLockMode LockMode() const;
};

}  // namespace Marrowby::Quillon
