#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball around `center`. Its radius grows with the largest of the object's world scale axes.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    // Not negative.
    void SetRadius(float radius);

    std::optional<Convex> WorldConvex() const override;
    void StoredFields(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
