#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Keeps the list of head accessories, which one is worn and how far the player has unlocked, and puts
// the worn one on the leader's head and on every archer that joins.
class SkinController : public engine::Component {
public:
    static constexpr const char* SKIN = "skin";
    static constexpr const char* MAX_UNLOCKED_SKIN = "maxUnlockedSkin";
    static constexpr const char* JELLY_SKIN = "jellySkin";
    static constexpr const char* HEAD_TAG = "HeadPosition";
    // The world's latest SkinController: a later one replaces it, a scene load keeps it.
    static engine::Ref<SkinController>& Instance(const engine::World& world);

    // Template names by skin number; an empty name shows nothing.
    std::vector<std::string> skins;
    engine::Ref<engine::Transform> headPosition;
    int currentSkin = 0;
    std::vector<engine::Ref<engine::GameObject>> inUseSkins;

    // Unlocks the skin after the highest unlocked one (the last stays the last) and wears it; the last
    // one also turns on the jelly look from the next level on.
    void NextSkin();
    void SelectSkin(int skinValue);
    // A copy of the worn skin on the head point, not recorded in inUseSkins.
    void AddSkinToMinion(engine::Transform* head);

    int GetCurrentSkin() const { return currentSkin; }
    int GetMaxUnlockedSkin() const;
    const std::vector<std::string>& GetAllSkins() const { return skins; }

    void OnCreate() override;
    // After the level controller, whose level carries the head point.
    int ExecutionOrder() const override { return 1; }
    void OnStart() override;

private:
    // The template of a skin number, empty for an empty entry or a number outside the list.
    const std::string& SkinTemplate(int skin) const;
    void Wear();
};
