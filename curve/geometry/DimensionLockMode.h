#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// The coordinate forced to 0 on every control point of a path, flattening it into a plane.
enum class DimensionLockMode { none = 0, x = 1, y = 2, z = 3 };
constexpr engine::StoredRange StoredValues(DimensionLockMode) {
    return {0, 3};
}

}  // namespace Marrowby::Quillon
