#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/RecordingServices.h"
#include "engine/storage/MemoryStoreBackend.h"
#include "engine/world/World.h"

// The game in a world with silent, recording backends and a store in memory, stepped in fixed frames.
// Levels come from the repository's levels/ or from fixtures written into a temporary asset folder.
class GameHarness {
public:
    static constexpr float FRAME = 1.0f / 30.0f;

    explicit GameHarness(std::map<std::string, engine::StoreValue> stored = {});
    ~GameHarness();

    engine::World& world() { return *world_; }

    // Level fixtures: after the first one, levels are read from a temporary folder instead of levels/.
    void WriteLevel(int number, const nlohmann::ordered_json& document);
    void WriteLevelText(int number, const std::string& text);

    // Through the boot scene, as the game starts; then until the game scene has started.
    void Boot();
    // The game scene alone, without the boot object.
    void LoadGameScene();

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    void SetPointer(bool held);

    // What the store last saved (not what is only in memory).
    const std::map<std::string, engine::StoreValue>& Saved() const { return store_->Saved(); }
    int SavedInt(const std::string& key, int absent = -1) const;
    engine::RecordingProgressionAnalytics& progression() { return *progression_; }
    engine::RecordingEventAnalytics& events() { return *events_; }
    engine::RecordingSocialNetwork& social() { return *social_; }

private:
    std::unique_ptr<engine::World> world_;
    engine::MemoryStoreBackend* store_ = nullptr;
    engine::RecordingProgressionAnalytics* progression_ = nullptr;
    engine::RecordingEventAnalytics* events_ = nullptr;
    engine::RecordingSocialNetwork* social_ = nullptr;
    std::filesystem::path fixtureFolder_;
};

// A level document with a straight track of the given length along +z and the given extra objects.
nlohmann::ordered_json StraightLevel(float length,
                                     nlohmann::ordered_json objects = nlohmann::ordered_json::array());
