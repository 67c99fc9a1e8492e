#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box. Aggregate order is {center, extents}: extents are half the size.
struct Bounds {
    Vector3 center, extents;

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    static Bounds FromCenterSize(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) { *this = FromMinMax(min, max); }

    // Grows to include the point or box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows each side by amount / 2, so the size grows by amount.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    // Points on the surface count as inside; touching boxes intersect.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The point of the box closest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
};

}  // namespace engine
