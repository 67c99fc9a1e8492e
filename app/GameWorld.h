#pragma once

#include <memory>

#include "app/Options.h"
#include "engine/world/World.h"

// A world for the game with the device store and analytics files in the data folder.
std::unique_ptr<engine::World> MakeGameWorld(const Options& options);
// The same with the store kept by `store` instead (the browser's local storage).
std::unique_ptr<engine::World> MakeGameWorld(const Options& options,
                                             std::unique_ptr<engine::StoreBackend> store);
const char* BootSceneName();
