#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around `center`, aligned with the object's local axes and scaled with them.
class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    // Edge lengths in local units, none negative.
    void SetSize(const Vector3& size);

    void StoredFields(FieldVisitor& v) override;

protected:
    std::optional<Convex> ShapeIn(const Matrix4x4& localToWorld) const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
