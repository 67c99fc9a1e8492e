#include "game/flow/LevelController.h"

#include <algorithm>

#include "curve/geometry/Curve3D.h"
#include "engine/assets/ObjectTree.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "game/flow/SDKInitializer.h"

engine::Ref<LevelController>& LevelController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<LevelController>>();
}

std::string LevelController::LevelAssetPath(int level) {
    return "Level/Level" + std::to_string(level);
}

void LevelController::OnCreate() {
    Instance(world()) = this;
}

void LevelController::StoredFields(engine::FieldVisitor& v) {
    v.Field("MaxLevel", MaxLevel);
}

void LevelController::OnStart() {
    engine::KeyValueStore& store = world().store();
    world().time().timeScale = 0;
    level = store.GetInt(CURRENT_LEVEL, 1);
    // A number that no level has (an older game with more levels, a hand-edited store) would never
    // start again: the nearest level plays instead. The store keeps the number until play moves it.
    if (MaxLevel >= 1 && (level < 1 || level > MaxLevel)) {
        int nearest = std::clamp(level, 1, MaxLevel);
        engine::Log::Warning(std::string("stored \"") + CURRENT_LEVEL + "\" is " + std::to_string(level) +
                             ", outside 1 to " + std::to_string(MaxLevel) + ": playing level " +
                             std::to_string(nearest));
        level = nearest;
        store.SetIntForRun(CURRENT_LEVEL, level);
    }
    BuildLevel();
    Jelly = store.GetInt(JELLY_SKIN, 0) == 1;
    if (SDKInitializer* sdk = SDKInitializer::Instance(world()).Get()) {
        sdk->TrackEventNames(EventNames::Start, level);
        sdk->TrackYandexAppMetrica(EventNames::Start, level);
    }
}

void LevelController::BuildLevel() {
    std::string path = LevelAssetPath(level);
    try {
        auto text = world().assets().LoadText(path);
        if (!text) {
            engine::Log::Error("level asset '" + path + "' not found");
            return;
        }
        auto file = world().assets().Resolve(path)->filename().string();
        engine::GameObject& built = engine::ObjectTree::InstantiateText(
            world(), *text, file, "Level" + std::to_string(level), levelHolder.Get());
        // Without a track nothing can stand or run, and the level could never end.
        if (!built.GetComponentInChildren<Marrowby::Quillon::Curve3D>()) {
            world().Destroy(built);
            throw engine::FieldError(file + ": no object has a Curve3D component (a level needs a track)");
        }
        levelObject_ = &built;
    } catch (const engine::FieldError& e) {
        engine::Log::Error(std::string("level rejected: ") + e.what());
    }
}

int LevelController::DrawRandomLevel() const {
    // Levels 1, 2 and the last are reached only in order. With fewer than four levels there is no
    // such middle range: any level may be drawn.
    if (MaxLevel >= 4) return world().random().Range(3, MaxLevel);
    return world().random().Range(1, MaxLevel + 1);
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
