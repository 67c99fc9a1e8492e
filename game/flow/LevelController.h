#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Builds the current level from its asset, advances the level number and keeps it on the device.
class LevelController : public engine::Component {
public:
    static constexpr const char* CURRENT_LEVEL = "currentLevel";
    static constexpr const char* RANDOM_LEVEL = "randomLevel";
    static constexpr const char* JELLY_SKIN = "jellySkin";
    static constexpr const char* GAME_SCENE = "SampleScene";
    // The world's latest LevelController: a later one replaces it, a scene load keeps it.
    static engine::Ref<LevelController>& Instance(const engine::World& world);

    engine::Ref<engine::Transform> levelHolder;
    int MaxLevel = 1;
    int level = 0;
    bool Jelly = false;
    int random = 0;

    // "Level/Level7" for level 7.
    static std::string LevelAssetPath(int level);

    void NextLevel(bool reload);
    void PreviousLevel(bool reload);
    int GetCurrentLevel() const { return level; }
    bool GetJelly() const { return Jelly; }
    void SetJelly(bool jelly) { Jelly = jelly; }
    bool GetRandom() const { return random == 1; }

    // The built level, or null when its asset was missing or rejected.
    engine::GameObject* LevelObject() const { return levelObject_.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    int DrawRandomLevel() const;
    void BuildLevel();

    engine::Ref<engine::GameObject> levelObject_;
};
