/*
 * Provides the 2D vector value type with its arithmetic, length and interpolation helpers. The
 * compound operators do the arithmetic, and the free operators after the struct apply them to a
 * copy of the left operand. Normalizing and equality both use Mathf::EPSILON, so tiny vectors
 * count as zero throughout.
 */
#pragma once

#include <cmath>

#include "engine/math/IndexError.h"
#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        // No return is needed after this call because ThrowIndexError is [[noreturn]].
        ThrowIndexError("Vector2", i, 2);
    }
    // Reuses the checked overload above; casting const away does no harm because the element is
    // only read and returned by value.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float f) {
        x *= f, y *= f;
        return *this;
    }
    constexpr Vector2& operator/=(float f) {
        x /= f, y /= f;
        return *this;
    }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero when the magnitude is EPSILON or less.
    Vector2 Normalized() const {
        float m = Magnitude();
        // The threshold keeps rounding noise from being blown up into a unit direction, so callers
        // can get zero instead of length 1.
        return m > Mathf::EPSILON ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        // Subtracts by component because the free operator- is declared only after the struct.
        return Vector2(a.x - b.x, a.y - b.y).Magnitude();
    }
    // t outside [0, 1] extrapolates: from 0 to 10, t = 1.5 gives 15.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
};

constexpr Vector2 operator+(Vector2 a, const Vector2& b) {
    return a += b;
}
constexpr Vector2 operator-(Vector2 a, const Vector2& b) {
    return a -= b;
}
constexpr Vector2 operator*(Vector2 v, float f) {
    return v *= f;
}
constexpr Vector2 operator*(float f, Vector2 v) {
    return v *= f;
}
constexpr Vector2 operator/(Vector2 v, float f) {
    return v /= f;
}
// Points closer than EPSILON are the same point.
inline bool operator==(const Vector2& a, const Vector2& b) {
    // Squared on both sides to avoid the square root. Equality is not transitive: x values 0,
    // 0.8e-5 and 1.6e-5 are equal to their neighbours, but the first and last differ.
    return (a - b).SqrMagnitude() < Mathf::EPSILON * Mathf::EPSILON;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

}  // namespace engine
