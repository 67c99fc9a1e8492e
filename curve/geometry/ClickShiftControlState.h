#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// The modifier held while clicking in an editing view.
enum class ClickShiftControlState { none = 0, control = 1, shift = 2 };
constexpr engine::StoredRange StoredValues(ClickShiftControlState) {
    return {0, 2};
}

}  // namespace Marrowby::Quillon
