#include "game/flow/SDKInitializer.h"

#include <string>

#include "engine/core/World.h"

engine::Ref<SDKInitializer> SDKInitializer::Instance;

void SDKInitializer::OnCreate() { Instance = this; }

void SDKInitializer::OnStart() {
    world().DontDestroyOnLoad(gameObject());
    engine::Services& services = world().services();
    if (!services.social->IsInitialized()) services.social->Init();
    services.progression->Initialize();
    world().LoadScene(GAME_SCENE);
}

void SDKInitializer::TrackEventNames(EventNames name, int level) {
    engine::ProgressionStatus status;
    switch (name) {
        case EventNames::Start: status = engine::ProgressionStatus::Start; break;
        case EventNames::Complete: status = engine::ProgressionStatus::Complete; break;
        case EventNames::Fail: status = engine::ProgressionStatus::Fail; break;
        default: return;
    }
    world().services().progression->ProgressionEvent(status, std::to_string(level));
}
