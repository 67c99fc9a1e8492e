#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// How a keyframe's span to the next keyframe is filled: towards the next value, or holding its own.
enum class KeyframeInterpolationMode { Linear = 0, Flat = 1 };
constexpr engine::StoredRange StoredValues(KeyframeInterpolationMode) {
    return {0, 1};
}

}  // namespace Marrowby::Quillon
