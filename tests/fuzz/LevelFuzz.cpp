// A level file as the game plays it: written as Level1, loaded by the game scene and played for a few
// seconds by the autopilot. A level that is refused is fine; a crash or a sanitizer report is not.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/LevelRun.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "game/content/Content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        auto folder = std::filesystem::temp_directory_path() / ("archers-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "levels");
        engine::Log::SetEcho(false);
        return folder;
    }();
    std::ofstream(assets / "levels" / "Level1.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::WorldSetup setup;
    setup.assetRoot = assets;
    engine::World world(std::move(setup));
    RegisterContent(world);
    RunOptions options;
    options.driver = Driver::Autopilot;
    options.seed = 1;
    options.maxSeconds = 3;
    RunLevel(world, options);
    return 0;
}
