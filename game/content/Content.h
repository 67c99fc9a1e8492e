#pragma once

#include "game/content/Scenes.h"

namespace engine {
class Assets;
class World;
}  // namespace engine

// Everything the game adds to a world: asset kinds, templates and scenes ("Boot", "SampleScene").
void RegisterContent(engine::World& world, const SceneOptions& options = {});

// The number of built-in levels: Level1, Level2, ... as far as they go without a gap.
int CountLevels(const engine::Assets& assets);
