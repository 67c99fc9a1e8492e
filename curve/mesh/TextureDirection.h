#pragma once

namespace Marrowby::Quillon {

// Which texture coordinate runs along the path.
enum class TextureDirection { x = 0, y = 1 };

}  // namespace Marrowby::Quillon
