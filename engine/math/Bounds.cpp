/*
 * Works through the box's corners: growing takes the componentwise minimum and maximum and
 * converts back to center and extents, while the tests compare axis by axis.
 */
#include "engine/math/Bounds.h"

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
    // On one axis, a box from 0 to 2 that takes in 5 gets center 2.5 and extent 2.5.
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = Min(), hi = Max();
    return lo.x <= point.x && point.x <= hi.x && lo.y <= point.y && point.y <= hi.y && lo.z <= point.z &&
           point.z <= hi.z;
}

// One separated axis is enough to rule out an overlap.
bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = Min(), hi = Max(), otherLo = other.Min(), otherHi = other.Max();
    return lo.x <= otherHi.x && otherLo.x <= hi.x && lo.y <= otherHi.y && otherLo.y <= hi.y &&
           lo.z <= otherHi.z && otherLo.z <= hi.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return Vector3::Min(Vector3::Max(point, Min()), Max());
}

}  // namespace engine
