/*
 * Writes the given objects as level 1, loads the game scene and taps start, so that a test begins
 * with play under way; the level has to be written before the scene loads.
 */
#include "tests/game/hazards/HazardLevel.h"

#include <stdexcept>
#include <string>

#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuController.h"

HazardLevel::HazardLevel(nlohmann::ordered_json objects, float length)
    : GameHarness({{GameManager::TUTORIAL, 1}}) {
    WriteLevel(1, StraightLevel(length, std::move(objects)));
    LoadGameScene();
    world().FindFirstActive<MenuController>()->TapDownStartPlay();
}

// The pointer stays down afterwards, so later steps still count as holding.
void HazardLevel::Hold(int frames) {
    SetPointer(true);
    Step(frames);
}

// Throws on an unknown name, so a misspelt one fails with a clear message instead of a null
// dereference.
engine::GameObject& HazardLevel::Find(const char* name) {
    engine::GameObject* object = world().Find(name);
    if (!object) throw std::logic_error(std::string("HazardLevel: no object '") + name + "'");
    return *object;
}

nlohmann::ordered_json Entry(const char* templateName, nlohmann::ordered_json components) {
    return {{"template", templateName}, {"components", std::move(components)}};
}
