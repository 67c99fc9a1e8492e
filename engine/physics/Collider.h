#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Convex.h"

namespace engine {

class Rigidbody;

// The shape of an object for contacts. Colliders follow the object's world transform, scale included.
// Only active-and-enabled colliders take part; they join the world's physics when enabled and leave it
// when disabled, hidden or destroyed.
class Collider : public Component {
public:
    // A trigger reports overlaps (trigger enter and exit) and never a collision.
    bool isTrigger = false;
    // Offset of the shape's centre in the object's local space.
    Vector3 center;

    // The nearest enabled rigid body on this object or one of its parents, or null.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape as it stands now.
    virtual Bounds bounds() const;
    // The shape in world space as one convex piece; none for a mesh, which answers through Touch. Kept
    // from call to call while the shape's values, `center` and the world matrix stay exactly the same,
    // so a collider that stands still is not derived again every step.
    const std::optional<Convex>& WorldConvex() const;
    // How `shape` meets this collider when they touch (the normal points from this collider towards
    // `shape`), or nothing.
    virtual std::optional<ConvexGap> Touch(const Convex& shape) const;

    // Tells the physics that the collider was put where it stands, not moved there: the next step does
    // not sweep it along the jump, only along whatever motion follows before that step.
    void Teleported();

    void StoredFields(FieldVisitor& v) override;
    void OnEnable() final;
    void OnDisable() final;

protected:
    // Names the collider and its object in error messages.
    std::string Describe() const;
    // The shape for the object's world matrix; none for a mesh.
    virtual std::optional<Convex> ShapeIn(const Matrix4x4& localToWorld) const = 0;
    // Subclasses call it when a value their shape depends on changes (`center` is watched here).
    void ShapeChanged() { shapeKept_ = false; }

private:
    friend class PhysicsWorld;

    int registryIndex_ = -1;
    // Where the centre was at the last physics step, so that a fast collider is tested along its path.
    Vector3 previousPosition_;
    bool hasPreviousPosition_ = false;
    // attachedRigidbody as the physics last found it, for the bodies and parents of that moment.
    mutable Rigidbody* body_ = nullptr;
    mutable bool bodyKnown_ = false;
    mutable uint32_t bodyBodiesVersion_ = 0;
    mutable uint32_t bodyHierarchyVersion_ = 0;
    // WorldConvex and its box, for the matrix and center they were derived from.
    mutable bool shapeKept_ = false;
    mutable Matrix4x4 shapeMatrix_;
    mutable Vector3 shapeCenter_;
    mutable std::optional<Convex> shape_;
    mutable Bounds shapeBounds_;
};

// Teleported on every collider of the object and of its children: a placement, not a motion.
void Teleported(GameObject& object);

// The lengths of the object's world axes: the scale a shape takes from its transform.
Vector3 AxisScale(const Matrix4x4& localToWorld);

}  // namespace engine
