#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// How a surface group gets its texture coordinates; there is no value 0.
enum class TextureGenerationMode { Stretch = 1, Tile = 2, Flat = 3 };
constexpr engine::StoredRange StoredValues(TextureGenerationMode) {
    return {1, 3};
}

}  // namespace Marrowby::Quillon
