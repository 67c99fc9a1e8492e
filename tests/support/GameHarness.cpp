/*
 * Sets up a world on in-memory and recording backends and drives it frame by frame for the tests.
 * The world owns the backends, and the harness keeps plain pointers to them for looking at what
 * was saved or reported. Loading a scene is followed by a few frames so that its objects have
 * started before a test touches them. Level fixtures move the asset root to a temporary folder,
 * which is deleted with the harness.
 */
#include "tests/support/GameHarness.h"

#include <fstream>
#include <random>

#include "game/content/Content.h"
#include "game/content/Scenes.h"
#include "game/flow/LevelController.h"

#ifndef ARCHERS_ASSET_DIR
// Without a definition from the build, assets are looked up from the working directory.
#define ARCHERS_ASSET_DIR "."
#endif

GameHarness::GameHarness(std::map<std::string, engine::StoreValue> stored) {
    auto store = std::make_unique<engine::MemoryStoreBackend>(std::move(stored));
    // Every plain pointer has to be taken before its owner is moved into the setup. They stay
    // valid as long as world_ lives.
    store_ = store.get();
    engine::WorldSetup setup;
    setup.store = std::move(store);
    auto progression = std::make_unique<engine::RecordingProgressionAnalytics>();
    auto events = std::make_unique<engine::RecordingEventAnalytics>();
    auto social = std::make_unique<engine::RecordingSocialNetwork>();
    progression_ = progression.get();
    events_ = events.get();
    social_ = social.get();
    setup.services.progression = std::move(progression);
    setup.services.events = std::move(events);
    setup.services.social = std::move(social);
    setup.assetRoot = ARCHERS_ASSET_DIR;
    world_ = std::make_unique<engine::World>(std::move(setup));
    // Content is registered before a scene can be loaded.
    RegisterContent(*world_);
}

GameHarness::~GameHarness() {
    // The world goes first, so that nothing in it still uses the folder when that is deleted.
    world_.reset();
    if (!fixtureFolder_.empty()) std::filesystem::remove_all(fixtureFolder_);
}

void GameHarness::WriteLevelText(int number, const std::string& text) {
    // The first fixture creates the folder and redirects the assets; later ones only add files.
    // The random suffix keeps test processes running at once apart.
    if (fixtureFolder_.empty()) {
        std::random_device random;
        fixtureFolder_ = std::filesystem::temp_directory_path() / ("archers-levels-" + std::to_string(random()));
        std::filesystem::create_directories(fixtureFolder_ / "levels");
        world_->assets().SetRoot(fixtureFolder_);
    }
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    // Writing the same number again replaces the level.
    std::ofstream(fixtureFolder_ / "levels" / ("Level" + std::to_string(number) + ".json")) << text;
}

void GameHarness::WriteLevel(int number, const nlohmann::ordered_json& document) {
    WriteLevelText(number, document.dump(2));
}

void GameHarness::Boot() {
    world_->LoadScene(BOOT_SCENE);
    Step(3);
}

void GameHarness::LoadGameScene() {
    world_->LoadScene(LevelController::GAME_SCENE);
    Step(2);
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(FRAME);
}

// Adding a half rounds to the nearest frame: 0.7 seconds become 21.5, cut to 21.
void GameHarness::StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }

void GameHarness::SetPointer(bool held) { world_->input().SetPointer(held, world_->input().pointerPosition); }

// A value stored under the key as another type also gives absent.
int GameHarness::SavedInt(const std::string& key, int absent) const {
    auto it = store_->Saved().find(key);
    if (it == store_->Saved().end()) return absent;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : absent;
}

// For a length of 30 the handles, relative to their points, put the controls at z 0, 10, 20 and
// 30, so z is 30t.
nlohmann::ordered_json StraightLevel(float length, nlohmann::ordered_json objects) {
    // Handles a third of the way along the chord make the segment's speed even.
    nlohmann::ordered_json group0 = {{"isPointLocked", true},
                                     {"leftTangent", {0, 0, -length / 3}},
                                     {"rightTangent", {0, 0, length / 3}},
                                     {"position", {0, 0, 0}}};
    nlohmann::ordered_json group1 = {{"isPointLocked", true},
                                     {"leftTangent", {0, 0, -length / 3}},
                                     {"rightTangent", {0, 0, length / 3}},
                                     {"position", {0, 0, length}}};
    nlohmann::ordered_json track = {
        {"template", "Track"},
        {"components", {{"Curve3D", {{"positionCurve", {{"PointGroups", {group0, group1}}}}}}}}};
    // The track comes first, ahead of the extra objects.
    nlohmann::ordered_json all = nlohmann::ordered_json::array({track});
    for (auto& o : objects) all.push_back(o);
    return {{"objects", all}};
}
