#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` end to end along the local axis `direction` (0 x, 1 y, 2 z),
// rounded by `radius`. The height scales with that axis, the radius with the larger of the other two;
// a height below twice the radius leaves a ball.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);  // not negative
    float height() const { return height_; }
    void SetHeight(float height);  // not negative
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0, 1 or 2

    void StoredFields(FieldVisitor& v) override;

protected:
    std::optional<Convex> ShapeIn(const Matrix4x4& localToWorld) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
