/*
 * Blends, converts and compares colors over all four channels, alpha included.
 */
#include "engine/math/Color.h"

#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    // A t outside [0, 1] extrapolates: from 0 to 1 with t = 1.5 gives 1.5.
    return a + (b - a) * t;
}

Color32 Color::ToColor32() const {
    return Color32::FromColor(*this);
}

bool operator==(const Color& x, const Color& y) {
    Color d = x - y;
    // Comparing squares avoids a square root.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < Mathf::EPSILON * Mathf::EPSILON;
}

}  // namespace engine
