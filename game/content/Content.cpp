/*
 * Sets up a world with the game's asset kind, physics layers, templates and scenes, and counts
 * levels by probing for their files.
 */
#include "game/content/Content.h"

#include "engine/world/World.h"
#include "game/content/Layers.h"
#include "game/content/Scenes.h"
#include "game/content/Skins.h"
#include "game/content/Templates.h"
#include "game/flow/LevelController.h"

void RegisterContent(engine::World& world, const SceneOptions& options) {
    world.assets().MapKind("Level", "levels", ".json");
    ConfigurePhysicsLayers(world.physics());
    RegisterTemplates(world.templates());
    RegisterSkinTemplates(world.templates());
    RegisterScenes(world, options);
}

int CountLevels(const engine::Assets& assets) {
    // Stops at the first missing number: with levels 1, 2 and 4 present, the count is 2.
    int count = 0;
    while (assets.Exists(LevelController::LevelAssetPath(count + 1))) ++count;
    return count;
}
