/*
 * Saves and loads the look of one surface group through a field visitor that serves both
 * directions: the same calls write the fields out or fill them in. The material goes into one
 * nested record and the texture-coordinate rule into another.
 */
#include "curve/mesh/TextureLayer.h"

#include <utility>

namespace Marrowby::Quillon {

void TextureLayerSettings::StoredFields(engine::FieldVisitor& v) {
    v.Field("textureGenMode", textureGenMode);
    v.Field("textureDirection", textureDirection);
    v.Field("scale", scale);
}

bool operator==(const TextureLayerSettings& a, const TextureLayerSettings& b) {
    // Scale is compared exactly, so even a tiny difference makes two records unequal.
    return a.textureGenMode == b.textureGenMode && a.textureDirection == b.textureDirection &&
           a.scale == b.scale;
}

TextureLayer::TextureLayer(std::shared_ptr<engine::Material> material_)
    : material(std::move(material_)), settings{TextureGenerationMode::Tile, TextureDirection::x, 1.0f} {}

void TextureLayer::StoredFields(engine::FieldVisitor& v) {
    // A null material is skipped when writing, since the lambda dereferences it; when reading, the
    // lambda first creates one to fill.
    if (material || v.IsReading()) {
        v.Record("material", [this, reading = v.IsReading()](engine::FieldVisitor& m) {
            // Stored data never writes into a material that renderers may already share.
            if (reading)
                material = std::make_shared<engine::Material>(material ? *material : engine::Material{});
            m.Field("name", material->name);
            m.Field("color", material->color);
            m.Field("glossiness", material->glossiness);
            m.Field("transparent", material->transparent);
        });
    }
    v.Record("settings", [this](engine::FieldVisitor& s) { settings.StoredFields(s); });
}

}  // namespace Marrowby::Quillon
