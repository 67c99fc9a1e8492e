/*
 * Maps a tween's time progress to the progress of its value, answering both ends before it picks a
 * curve, so the formulas shape just the stretch between.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    // Exact endpoints whatever the curve's rounding, so tweens land on their end values.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        // At t = 0.5, u is -0.5 and the result is about 1 - 0.338 + 0.425 = 1.088, already past
        // the end value.
        case Ease::OutBack: {
            constexpr float OVERSHOOT = 1.70158f;
            float u = t - 1;
            return 1 + (OVERSHOOT + 1) * u * u * u + OVERSHOOT * u * u;
        }
        case Ease::InOutSine:
            return (1 - std::cos(Mathf::PI * t)) / 2;
    }
    throw std::invalid_argument("EaseValue: unknown ease " + std::to_string(static_cast<int>(ease)));
}

}  // namespace engine
