#pragma once

#include <memory>

#include "curve/mesh/TextureLayerSettings.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace Marrowby::Quillon {

// The material of one surface group of the track mesh and its texture-coordinate rule.
struct TextureLayer {
    std::shared_ptr<engine::Material> material;  // may be null
    TextureLayerSettings settings;

    // Tile, x, scale 1.
    explicit TextureLayer(std::shared_ptr<engine::Material> material_);

    // The material is stored inline (its name, colour, glossiness and transparency), so a level file
    // carries its own look; a layer without one stores no "material" key.
    void StoredFields(engine::FieldVisitor& v);
};

}  // namespace Marrowby::Quillon
