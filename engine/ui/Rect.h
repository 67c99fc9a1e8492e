#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle from its bottom-left corner, in whichever units its owner uses (reference
// units or screen pixels), y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

}  // namespace engine
