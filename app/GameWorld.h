#pragma once

#include <memory>

#include "app/Options.h"
#include "engine/world/World.h"

// A world for the game with the device store, the settings and the analytics files in the data folder.
std::unique_ptr<engine::World> MakeGameWorld(const Options& options);
// The same with the store and the settings kept by the given backends instead (the browser's local
// storage).
std::unique_ptr<engine::World> MakeGameWorld(const Options& options,
                                             std::unique_ptr<engine::StoreBackend> store,
                                             std::unique_ptr<engine::StoreBackend> settings);
const char* BootSceneName();
