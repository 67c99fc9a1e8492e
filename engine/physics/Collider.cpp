/*
 * Gives colliders their world shape, bounds, contact test and owning body, and signs them in and
 * out of the physics as they are enabled and disabled. Bounds and Touch both go through
 * WorldConvex, which calls the subclass's ShapeIn only when the kept shape no longer fits.
 */
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    // The walk begins at the collider's own object; a disabled body does not end it, so an enabled
    // one further up can still be found.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

const std::optional<Convex>& Collider::WorldConvex() const {
    // Compared bit for bit: a shape kept for a matrix that is only nearly the same would differ.
    Matrix4x4 m = transform().localToWorldMatrix();
    if (!shapeKept_ || std::memcmp(&m, &shapeMatrix_, sizeof m) != 0 ||
        std::memcmp(&center, &shapeCenter_, sizeof center) != 0) {
        shape_ = ShapeIn(m);
        // Left stale when there is no shape, which is why bounds() reads it only after WorldConvex
        // has returned one.
        if (shape_) shapeBounds_ = shape_->bounds();
        shapeMatrix_ = m;
        shapeCenter_ = center;
        shapeKept_ = true;
    }
    return shape_;
}

Bounds Collider::bounds() const {
    if (WorldConvex()) return shapeBounds_;
    return Bounds{transform().TransformPoint(center), Vector3::zero()};
}

std::optional<ConvexGap> Collider::Touch(const Convex& shape) const {
    const std::optional<Convex>& mine = WorldConvex();
    if (!mine) return std::nullopt;
    // The order of arguments matters: with `shape` first, the normal points towards it.
    ConvexGap gap = ConvexClosest(shape, *mine);
    if (gap.distance > Mathf::EPSILON) return std::nullopt;
    return gap;
}

void Collider::Teleported() {
    if (hasPreviousPosition_) previousPosition_ = transform().TransformPoint(center);
}

void Teleported(GameObject& object) {
    for (Collider* collider : object.GetComponentsInChildren<Collider>()) collider->Teleported();
}

void Collider::StoredFields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    // Needs no ShapeChanged, since WorldConvex compares center itself.
    v.Field("center", center);
}

void Collider::OnEnable() {
    world().physics().Register(*this);
}

void Collider::OnDisable() {
    world().physics().Unregister(*this);
}

std::string Collider::Describe() const {
    return TypeName() + " on '" + gameObject().name + "'";
}

Vector3 AxisScale(const Matrix4x4& m) {
    // A column is the image of a local axis; taking its length makes mirrored scales positive.
    auto column = [&](int c) { return Vector3(m(0, c), m(1, c), m(2, c)).Magnitude(); };
    return {column(0), column(1), column(2)};
}

}  // namespace engine
