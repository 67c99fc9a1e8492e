#pragma once

namespace engine {
class World;
}

inline constexpr const char* BOOT_SCENE = "Boot";

// What a run of the game asks of its scenes beyond what the player sees.
struct SceneOptions {
    bool debugPanel = false;  // the testers' level panel on screen
};

// "Boot" starts the services and opens "SampleScene", the game scene.
void RegisterScenes(engine::World& world, const SceneOptions& options = {});
