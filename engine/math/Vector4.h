/*
 * Does componentwise arithmetic, lengths and dot products on four floats, with w weighted exactly
 * like x, y and z. The compound assignments hold the arithmetic; each binary operator takes its
 * left operand by value and applies one of them to that copy, so a change to a compound operator
 * reaches its binary form too. Equality runs through the subtraction and SqrMagnitude, which makes
 * it a test of nearness rather than of bits.
 */
#pragma once

#include <cmath>

#include "engine/math/IndexError.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w = 1 makes a point, w = 0 a direction.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    // The first three components, w dropped.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        ThrowIndexError("Vector4", i, 4);
    }
    // Borrows the checked lookup of the non-const overload by casting const away; returning a copy
    // keeps callers from writing through it.
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x, y += o.y, z += o.z, w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x, y -= o.y, z -= o.z, w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float f) {
        x *= f, y *= f, z *= f, w *= f;
        return *this;
    }
    constexpr Vector4& operator/=(float f) {
        x /= f, y /= f, z /= f, w /= f;
        return *this;
    }

    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

constexpr Vector4 operator+(Vector4 a, const Vector4& b) {
    return a += b;
}
constexpr Vector4 operator-(Vector4 a, const Vector4& b) {
    return a -= b;
}
constexpr Vector4 operator*(Vector4 v, float f) {
    return v *= f;
}
constexpr Vector4 operator*(float f, Vector4 v) {
    return v *= f;
}
constexpr Vector4 operator/(Vector4 v, float f) {
    return v /= f;
}
// Squared length against squared EPSILON spares the root. Nearness does not chain: a == b and b ==
// c can hold while a != c. A NaN component makes a vector unequal even to itself.
inline bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).SqrMagnitude() < Mathf::EPSILON * Mathf::EPSILON;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

}  // namespace engine
