#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/EventAnalytics.h"
#include "game/flow/EventNames.h"

// The boot object: survives every scene load, starts the outside services, opens the game scene and
// makes the analytics reports. Empty Instance means the game scene runs without it: no reports.
class SDKInitializer : public engine::Component {
public:
    static constexpr const char* GAME_SCENE = "SampleScene";
    static constexpr const char* LEVEL_COUNT = "level_count";
    // The world's latest SDKInitializer: a later one replaces it, a scene load keeps it.
    static engine::Ref<SDKInitializer>& Instance(const engine::World& world);

    // The attempt count last read from the store.
    int levelCount = 1;

    // The progression report of a level's start or end ("Start", "Complete" or "Fail" with the level
    // number as its label); the other kinds send nothing.
    void TrackEventNames(EventNames eventName, int eventParams);
    // The "level_start" or "level_finish" event, logged entry by entry; the other kinds do nothing.
    void TrackYandexAppMetrica(EventNames eventNames, int levelNumber);
    // One log line per entry, in order: "Key: level_number: Value: 3".
    static void PrintDictionary(const engine::EventParameters& map);

    void OnCreate() override;
    void OnStart() override;
};
