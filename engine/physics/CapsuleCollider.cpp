/*
 * Checks and stores a capsule's dimensions and derives from them, for a given world matrix, a
 * segment with a radius. The setters and StoredFields share the same checks, and each accepted
 * value invalidates the shape kept by Collider.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    // The negated >= refuses NaN as well as negative values.
    if (!(radius >= 0))
        throw std::invalid_argument(Describe() + ": radius must not be negative, got " +
                                    std::to_string(radius));
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0))
        throw std::invalid_argument(Describe() + ": height must not be negative, got " +
                                    std::to_string(height));
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2)
        throw std::invalid_argument(Describe() + ": direction must be 0 (x), 1 (y) or 2 (z), got " +
                                    std::to_string(axis));
    direction_ = axis;
    ShapeChanged();
}

std::optional<Convex> CapsuleCollider::ShapeIn(const Matrix4x4& m) const {
    Vector3 scale = AxisScale(m);
    Vector3 localAxis;
    localAxis[direction_] = 1;
    // The modulo picks the two axes across the capsule. With radius 0.5, height 2, direction 1 and
    // scale (1, 3, 2), the radius is 0.5 * 2 = 1 and the half segment 2 * 3 * 0.5 - 1 = 2, so the
    // whole spans 6.
    float radius = radius_ * std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    float halfSegment = std::max(0.0f, height_ * scale[direction_] * 0.5f - radius);
    // The axis is normalized because halfSegment already includes its scale.
    return Convex::Capsule(m.MultiplyPoint3x4(center), m.MultiplyVector(localAxis).Normalized() * halfSegment,
                           radius);
}

void CapsuleCollider::StoredFields(FieldVisitor& v) {
    Collider::StoredFields(v);
    float radius = radius_, height = height_;
    int direction = direction_;
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
}

}  // namespace engine
