#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around `center`, aligned with the object's local axes and scaled with them.
class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    // Edge lengths in local units, none negative.
    void SetSize(const Vector3& size);

    std::optional<Convex> WorldConvex() const override;
    void StoredFields(FieldVisitor& v) override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
