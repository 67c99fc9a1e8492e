/*
 * Moves a 2D point towards a target in steps of limited length.
 */
#include "engine/math/Vector2.h"

namespace engine {

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    Vector2 diff = target - current;
    float dist = diff.Magnitude();
    // The zero test prevents a division by zero when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + diff * (maxDelta / dist);
}

}  // namespace engine
