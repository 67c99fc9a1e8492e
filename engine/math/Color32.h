#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// 8 bits per channel, as stored in textures and vertex colors.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel clamped to [0, 1], times 255, rounded to nearest with ties to even.
    static Color32 FromColor(const Color& c);
    // Each channel divided by 255.
    Color ToColor() const;
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
    return !(x == y);
}

}  // namespace engine
