#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// How AddForce reads its vector. The continuous modes act over the next physics step only.
enum class ForceMode {
    Force,          // continuous, mass-dependent: velocity += force / mass * step
    Acceleration,   // continuous, mass-free: velocity += force * step
    Impulse,        // at once, mass-dependent: velocity += force / mass
    VelocityChange  // at once, mass-free: velocity += force
};

// Moves its object under gravity and forces, and makes its colliders (and its children's) take part in
// contacts. A kinematic body is moved by code only: forces and gravity leave it alone. Contacts raise
// events and push nothing apart.
class Rigidbody : public Component {
public:
    float mass = 1;  // positive
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity;

    // Takes effect at the next physics step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    void StoredFields(FieldVisitor& v) override;
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    int registryIndex_ = -1;
    Vector3 pendingAcceleration_;    // from continuous forces, for one step
    Vector3 pendingVelocityChange_;  // from impulses
};

}  // namespace engine
