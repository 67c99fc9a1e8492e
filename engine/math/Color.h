/*
 * Defines a float color whose binary operators are built on the compound ones, so the arithmetic
 * for each operation is written once. Alpha takes part in all of it like the other channels.
 */
#pragma once

namespace engine {

// A forward declaration is enough for the return type below, and including Color32.h would be
// circular because it includes this header.
struct Color32;

// Linear RGBA, each channel nominally in [0, 1]; arithmetic does not clamp.
struct Color {
    // Alpha starts at 1, so a default color is opaque black and the three-channel constructor
    // gives an opaque color.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Not pure (1, 1, 0): ToColor32 gives (255, 235, 4, 255).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }

    // All four channels, t clamped.
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // Same as Color32::FromColor.
    Color32 ToColor32() const;

    constexpr Color& operator+=(const Color& o) {
        r += o.r, g += o.g, b += o.b, a += o.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& o) {
        r -= o.r, g -= o.g, b -= o.b, a -= o.a;
        return *this;
    }
    constexpr Color& operator*=(const Color& o) {
        r *= o.r, g *= o.g, b *= o.b, a *= o.a;
        return *this;
    }
    // Scales alpha too: white * 0.5f is half transparent, not an opaque gray.
    constexpr Color& operator*=(float f) {
        r *= f, g *= f, b *= f, a *= f;
        return *this;
    }
    constexpr Color& operator/=(float f) {
        r /= f, g /= f, b /= f, a /= f;
        return *this;
    }
};

// The left operand is taken by value, so the compound operator changes a copy and the caller's
// color stays as it was.
constexpr Color operator+(Color x, const Color& y) {
    return x += y;
}
constexpr Color operator-(Color x, const Color& y) {
    return x -= y;
}
constexpr Color operator*(Color x, const Color& y) {
    return x *= y;
}
constexpr Color operator*(Color c, float f) {
    return c *= f;
}
constexpr Color operator*(float f, Color c) {
    return c *= f;
}
constexpr Color operator/(Color c, float f) {
    return c /= f;
}
// Channels within EPSILON as a 4D distance.
bool operator==(const Color& x, const Color& y);
// Follows the tolerance of ==, so channels that differ by very little do not count as different.
inline bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

}  // namespace engine
