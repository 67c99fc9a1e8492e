#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"

// The game's materials by name, made once and shared: renderers that show the same thing share one
// material, and the game swaps whole materials rather than changing their colours.
namespace Palette {

// Throws std::out_of_range naming the material when there is none of that name.
std::shared_ptr<engine::Material> Get(const std::string& name);

// An enemy's body by hit points, 1 (light red) to 5 (dark red).
std::shared_ptr<engine::Material> EnemyBody(int hp, bool jelly);

}  // namespace Palette
