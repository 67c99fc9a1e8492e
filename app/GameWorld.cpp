/*
 * Builds the game's world from the command line options: storage backends, analytics file, asset
 * folder and registered content go in, a ready but not yet booted world comes out. The short
 * overload only picks file backends and hands over to the long one, which does the checks and the
 * building.
 */
#include "app/GameWorld.h"

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStoreBackend.h"
#include "game/content/Content.h"
#include "game/content/Scenes.h"
#include "game/flow/LevelController.h"

namespace {

// A folder given in the options wins over the engine's default.
std::filesystem::path DataFolder(const Options& options) {
    return options.dataDir ? *options.dataDir : engine::DefaultDataFolder();
}

}  // namespace

std::unique_ptr<engine::World> MakeGameWorld(const Options& options) {
    return MakeGameWorld(options,
                         std::make_unique<engine::FileStoreBackend>(DataFolder(options) / "store.json"),
                         std::make_unique<engine::FileStoreBackend>(DataFolder(options) / "settings.json"));
}

std::unique_ptr<engine::World> MakeGameWorld(const Options& options,
                                             std::unique_ptr<engine::StoreBackend> store,
                                             std::unique_ptr<engine::StoreBackend> settings) {
    const std::filesystem::path data = DataFolder(options);
    // With an error_code these calls return false instead of throwing, so a folder that does not
    // exist yet passes; only an existing path that is no folder is refused here.
    std::error_code error;
    if (std::filesystem::exists(data, error) && !std::filesystem::is_directory(data, error))
        throw std::runtime_error("the data folder '" + data.string() + "' is a file, not a folder");
    engine::WorldSetup setup;
    setup.store = std::move(store);
    setup.settings = std::move(settings);
    setup.services = engine::Services::Local(DataFolder(options) / "analytics.jsonl");
    setup.assetRoot = options.assetDir;
    auto world = std::make_unique<engine::World>(std::move(setup));
    RegisterContent(*world, {.debugPanel = options.debug});
    // Asked for one run only: the stored level is kept unless the run itself moves it, as a win does.
    if (options.level) {
        // Only the upper end is checked here, since ParseOptions already refuses levels below 1.
        // With 12 levels, 12 passes and 13 throws.
        const int levels = CountLevels(world->assets());
        if (*options.level > levels)
            throw UsageError("--level " + std::to_string(*options.level) + ": there are levels 1 to " +
                             std::to_string(levels) + " in '" + (options.assetDir / "levels").string() + "'");
        world->store().SetIntForRun(LevelController::CURRENT_LEVEL, *options.level);
    }
    return world;
}

const char* BootSceneName() {
    return BOOT_SCENE;
}
