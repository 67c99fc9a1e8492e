/*
 * Checks a sphere's radius and builds its convex shape under a given matrix. SetRadius is the one
 * way to change the radius, for stored fields too, so ShapeChanged follows each change.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    // NaN fails this comparison and is refused as well.
    if (!(radius >= 0))
        throw std::invalid_argument(Describe() + ": radius must not be negative, got " +
                                    std::to_string(radius));
    radius_ = radius;
    ShapeChanged();
}

std::optional<Convex> SphereCollider::ShapeIn(const Matrix4x4& m) const {
    Vector3 scale = AxisScale(m);
    // Radius 0.5 under scale (1, 3, 2) becomes 1.5.
    return Convex::Sphere(m.MultiplyPoint3x4(center), radius_ * std::max({scale.x, scale.y, scale.z}));
}

void SphereCollider::StoredFields(FieldVisitor& v) {
    Collider::StoredFields(v);
    float radius = radius_;
    v.Field("radius", radius);
    SetRadius(radius);
}

}  // namespace engine
