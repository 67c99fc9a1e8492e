#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// Which texture coordinate runs along the path.
enum class TextureDirection { x = 0, y = 1 };
constexpr engine::StoredRange StoredValues(TextureDirection) {
    return {0, 1};
}

}  // namespace Marrowby::Quillon
