#pragma once

#include "curve/mesh/TextureDirection.h"
#include "curve/mesh/TextureGenerationMode.h"
#include "engine/core/Fields.h"

namespace Marrowby::Quillon {

// The texture-coordinate rule of one surface group. A default record has mode 0, which no rule
// supports: layers made from a material start as Tile, x, scale 1.
struct TextureLayerSettings {
    TextureGenerationMode textureGenMode{};
    TextureDirection textureDirection = TextureDirection::x;
    float scale = 0;

    void StoredFields(engine::FieldVisitor& v);
};

bool operator==(const TextureLayerSettings& a, const TextureLayerSettings& b);

}  // namespace Marrowby::Quillon
