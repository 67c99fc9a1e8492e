#pragma once

namespace engine {
class Assets;
class World;
}  // namespace engine

// Everything the game adds to a world: asset kinds, templates and scenes ("Boot", "SampleScene").
void RegisterContent(engine::World& world);

// The number of built-in levels: Level1, Level2, ... as far as they go without a gap.
int CountLevels(const engine::Assets& assets);
