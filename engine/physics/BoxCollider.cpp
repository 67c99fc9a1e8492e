/*
 * Checks and stores a box's edge lengths and turns them into a world-space convex of a centre and
 * three half edges. Every accepted size drops the shape that Collider keeps.
 */
#include "engine/physics/BoxCollider.h"

#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    // Phrased as a negated >= so that NaN is refused too; the throw comes before the assignment,
    // so the old size survives.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0))
        throw std::invalid_argument(Describe() + ": size must not be negative, got (" +
                                    std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
                                    std::to_string(size.z) + ")");
    size_ = size;
    ShapeChanged();
}

std::optional<Convex> BoxCollider::ShapeIn(const Matrix4x4& m) const {
    // The transform's axes carry rotation and scale, so a scaled or skewed box stays exact.
    return Convex::Box(m.MultiplyPoint3x4(center), m.MultiplyVector(Vector3(size_.x * 0.5f, 0, 0)),
                       m.MultiplyVector(Vector3(0, size_.y * 0.5f, 0)),
                       m.MultiplyVector(Vector3(0, 0, size_.z * 0.5f)));
}

void BoxCollider::StoredFields(FieldVisitor& v) {
    Collider::StoredFields(v);
    Vector3 size = size_;
    // The visitor gets a local copy, so a value it puts there passes SetSize's check before
    // reaching size_.
    v.Field("size", size);
    SetSize(size);
}

}  // namespace engine
