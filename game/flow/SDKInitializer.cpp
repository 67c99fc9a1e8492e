/*
 * Starts the outside services, loads the game scene and turns level starts and ends into two
 * reports: a progression event and a more detailed analytics event. The callers pass the kind and
 * the level number; the detailed report gathers the rest at the moment of the call from the store,
 * LevelController, GameManager and EnemyClusterController, with a fallback value where one of them
 * is absent. The level count is kept in the store, so it does not depend on this object's
 * lifetime.
 */
#include "game/flow/SDKInitializer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"

engine::Ref<SDKInitializer>& SDKInitializer::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<SDKInitializer>>();
}

namespace {

// The value is tested against int, float and bool in turn. The final std::get throws
// std::bad_variant_access for a kind not handled here, so a new alternative in EventValue needs
// its own line.
std::string ToText(const engine::EventValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return std::to_string(*f);
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return std::get<std::string>(value);
}

}  // namespace

void SDKInitializer::OnCreate() {
    Instance(world()) = this;
}

void SDKInitializer::OnStart() {
    // This has to come before LoadScene, or the load would take this object away along with its
    // scene.
    world().DontDestroyOnLoad(gameObject());
    engine::Services& services = world().services();
    if (!services.social->IsInitialized()) services.social->Init();
    services.progression->Initialize();
    world().LoadScene(GAME_SCENE);
}

void SDKInitializer::TrackEventNames(EventNames eventName, int eventParams) {
    engine::ProgressionStatus status;
    switch (eventName) {
        case EventNames::Start:
            status = engine::ProgressionStatus::Start;
            break;
        case EventNames::Complete:
            status = engine::ProgressionStatus::Complete;
            break;
        case EventNames::Fail:
            status = engine::ProgressionStatus::Fail;
            break;
        // Returning here also guarantees that status is set before it is used below.
        default:
            return;
    }
    world().services().progression->ProgressionEvent(status, std::to_string(eventParams));
}

void SDKInitializer::TrackYandexAppMetrica(EventNames eventNames, int levelNumber) {
    // The other kinds leave before the store is touched, so they change neither levelCount nor the
    // saved count.
    if (eventNames != EventNames::Start && eventNames != EventNames::Complete &&
        eventNames != EventNames::Fail)
        return;
    engine::KeyValueStore& store = world().store();
    engine::EventParameters map{{"level_number", levelNumber}, {"level_name", std::string("GameScene")}};
    levelCount = store.GetInt(LEVEL_COUNT, 1);
    map.emplace_back("level_count", levelCount);
    // The report carries the count read above, before it is advanced or reset.
    if (eventNames == EventNames::Start) {
        ++levelCount;
        store.SetInt(LEVEL_COUNT, levelCount);
        store.Save();
    } else if (eventNames == EventNames::Complete) {
        store.SetInt(LEVEL_COUNT, 0);
        store.Save();
    }
    LevelController* levels = LevelController::Instance(world()).Get();
    // Without a LevelController the flag is false.
    bool random = levels && levels->random == 1;
    map.emplace_back("level_diff", std::string("normal"));
    map.emplace_back("level_loop", 1);
    // The event service takes no booleans: the flag goes as its text.
    map.emplace_back("level_random", random);
    map.emplace_back("level_type", std::string("normal"));
    map.emplace_back("game_mode", std::string("classic"));
    engine::IEventAnalytics& events = *world().services().events;
    std::string name = "level_start";
    // A start report has eight entries; a finish report gets these four more. Time and progress
    // fall back to 0 when the manager or the cluster is absent.
    if (eventNames != EventNames::Start) {
        name = "level_finish";
        GameManager* game = GameManager::Instance(world()).Get();
        EnemyClusterController* cluster = EnemyClusterController::Instance(world()).Get();
        map.emplace_back("result", std::string(eventNames == EventNames::Complete ? "win" : "lose"));
        map.emplace_back("time", game ? game->GetTime() : 0);
        map.emplace_back("progress", cluster ? cluster->GetPercent() : 0);
        map.emplace_back("continue", 0);
    }
    events.ReportEvent(name, map);
    // The buffer is sent after each report, so an event does not wait for later ones.
    events.SendEventsBuffer();
    engine::Log::Info("event: " + name);
    PrintDictionary(map);
}

void SDKInitializer::PrintDictionary(const engine::EventParameters& map) {
    for (const auto& [key, value] : map) engine::Log::Info("Key: " + key + ": Value: " + ToText(value));
}
