#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball around `center`. Its radius grows with the largest of the object's world scale axes.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    // Not negative.
    void SetRadius(float radius);

    void StoredFields(FieldVisitor& v) override;

protected:
    std::optional<Convex> ShapeIn(const Matrix4x4& localToWorld) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
