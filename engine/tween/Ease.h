#pragma once

namespace engine {

// Easing curves: how the progress of a tween (0 to 1 in time) maps to the progress of its value.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine };

// The eased progress for t in [0, 1]; t is clamped, and the endpoints map exactly to 0 and 1.
// OutBack overshoots past 1 on the way.
float EaseValue(Ease ease, float t);

}  // namespace engine
