#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A contact between two solid colliders as one side sees it: `collider` is the other side's.
struct Collision {
    Collider& collider;
    // Where the shapes meet, in world space; for a fast collider, somewhere on its path this step.
    Vector3 point;
    // Unit direction from the other collider towards this side.
    Vector3 normal;

    GameObject& gameObject() const { return collider.gameObject(); }
    // The other object's physics layer.
    int layer() const { return collider.gameObject().layer(); }
    Rigidbody* rigidbody() const { return collider.attachedRigidbody(); }
};

}  // namespace engine
