/*
 * Forces are not applied when given: AddForce adds each to one of two pending sums that wait for
 * the next physics step. The body is registered with its world's physics from OnEnable to
 * OnDisable.
 */
#include "engine/physics/Rigidbody.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/world/World.h"

namespace engine {

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    bool perMass = mode == ForceMode::Force || mode == ForceMode::Impulse;
    // Written as a negated test so that a NaN mass is refused too.
    if (perMass && !(mass > 0))
        throw std::invalid_argument("Rigidbody on '" + gameObject().name + "': mass must be positive, got " +
                                    std::to_string(mass));
    // With mass 2, a force of 10 adds 5.
    Vector3 change = perMass ? force / mass : force;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        pendingAcceleration_ += change;
    else
        pendingVelocityChange_ += change;
}

void Rigidbody::StoredFields(FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
}

void Rigidbody::OnEnable() {
    world().physics().Register(*this);
}

void Rigidbody::OnDisable() {
    world().physics().Unregister(*this);
}

}  // namespace engine
