#pragma once

namespace Marrowby::Quillon {

// How a surface group gets its texture coordinates; there is no value 0.
enum class TextureGenerationMode { Stretch = 1, Tile = 2, Flat = 3 };

}  // namespace Marrowby::Quillon
