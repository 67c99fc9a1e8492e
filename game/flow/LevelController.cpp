#include "game/flow/LevelController.h"

#include <algorithm>

#include "engine/assets/ObjectTree.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/flow/SDKInitializer.h"

engine::Ref<LevelController> LevelController::Instance;

std::string LevelController::LevelAssetPath(int level) {
    return "Level/Level" + std::to_string(level);
}

void LevelController::OnCreate() {
    Instance = this;
}

void LevelController::StoredFields(engine::FieldVisitor& v) {
    v.Field("MaxLevel", MaxLevel);
}

void LevelController::OnStart() {
    engine::KeyValueStore& store = world().store();
    world().time().timeScale = 0;
    level = store.GetInt(CURRENT_LEVEL, 1);
    BuildLevel();
    Jelly = store.GetInt(JELLY_SKIN, 0) == 1;
    if (SDKInitializer* sdk = SDKInitializer::Instance.Get()) {
        sdk->TrackEventNames(EventNames::Start, level);
        sdk->TrackYandexAppMetrica(EventNames::Start, level);
    }
}

void LevelController::BuildLevel() {
    std::string path = LevelAssetPath(level);
    auto text = world().assets().LoadText(path);
    if (!text) {
        engine::Log::Error("level asset '" + path + "' not found");
        return;
    }
    auto file = world().assets().Resolve(path)->filename().string();
    try {
        levelObject_ = &engine::ObjectTree::InstantiateText(
            world(), *text, file, "Level" + std::to_string(level), levelHolder.Get());
    } catch (const engine::FieldError& e) {
        engine::Log::Error(std::string("level rejected: ") + e.what());
    }
}

int LevelController::DrawRandomLevel() const {
    // Levels 1, 2 and the last are reached only in order. With fewer than four levels there is no
    // such middle range: any level may be drawn.
    if (MaxLevel >= 4) return engine::Random::Range(3, MaxLevel);
    return engine::Random::Range(1, MaxLevel + 1);
}

void LevelController::NextLevel(bool reload) {
    engine::KeyValueStore& store = world().store();
    level = store.GetInt(CURRENT_LEVEL, 1);
    random = store.GetInt(RANDOM_LEVEL, 0);
    int next;
    if (random == 1) {
        next = DrawRandomLevel();
    } else {
        level = level + 1;
        if (level > MaxLevel) {
            store.SetInt(RANDOM_LEVEL, 1);
            next = DrawRandomLevel();
        } else {
            next = level;
        }
    }
    store.SetInt(CURRENT_LEVEL, next);
    store.Save();
    if (reload) world().LoadScene(GAME_SCENE);
}

void LevelController::PreviousLevel(bool reload) {
    engine::KeyValueStore& store = world().store();
    level = std::clamp(store.GetInt(CURRENT_LEVEL, 1) - 1, 1, MaxLevel);
    store.SetInt(CURRENT_LEVEL, level);
    store.Save();
    if (reload) world().LoadScene(GAME_SCENE);
}
