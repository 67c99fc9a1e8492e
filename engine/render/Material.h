#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

// How a surface is shaded; shared between renderers as std::shared_ptr<Material>, so changing one changes
// every renderer that uses it.
struct Material {
    std::string name;
    Color color = Color::white();
    float glossiness = 0.5f;
    bool transparent = false;  // blended with what lies behind by its colour's alpha (the gates)
};

}  // namespace engine
