#include "app/GameWorld.h"

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStoreBackend.h"
#include "game/content/Content.h"
#include "game/content/Scenes.h"
#include "game/flow/LevelController.h"

namespace {

std::filesystem::path DataFolder(const Options& options) {
    return options.dataDir ? *options.dataDir : engine::DefaultDataFolder();
}

}  // namespace

std::unique_ptr<engine::World> MakeGameWorld(const Options& options) {
    return MakeGameWorld(options,
                         std::make_unique<engine::FileStoreBackend>(DataFolder(options) / "store.json"));
}

std::unique_ptr<engine::World> MakeGameWorld(const Options& options,
                                             std::unique_ptr<engine::StoreBackend> store) {
    engine::WorldSetup setup;
    setup.store = std::move(store);
    setup.services = engine::Services::Local(DataFolder(options) / "analytics.jsonl");
    setup.assetRoot = options.assetDir;
    auto world = std::make_unique<engine::World>(std::move(setup));
    RegisterContent(*world, {.debugPanel = options.debug});
    // Asked for one run only: the stored progress is left as it is until the game itself saves.
    if (options.level) world->store().SetInt(LevelController::CURRENT_LEVEL, *options.level);
    return world;
}

const char* BootSceneName() { return BOOT_SCENE; }
