#pragma once

namespace engine {
class World;
}

inline constexpr const char* BOOT_SCENE = "Boot";

// "Boot" starts the services and opens "SampleScene", the game scene.
void RegisterScenes(engine::World& world);
