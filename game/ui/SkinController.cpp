/*
 * Loads the worn skin from the key-value store, puts it on the leader's head and writes each
 * change back at once. Wear reads headPosition and currentSkin, so both must be set before it
 * runs. NextSkin raises the unlock mark and then goes through SelectSkin, which swaps the worn
 * object.
 */
#include "game/ui/SkinController.h"

#include <algorithm>

#include "engine/world/World.h"

engine::Ref<SkinController>& SkinController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<SkinController>>();
}

void SkinController::OnCreate() {
    Instance(world()) = this;
}

void SkinController::OnStart() {
    inUseSkins.clear();
    engine::GameObject* head = world().FindWithTag(HEAD_TAG);
    headPosition = head ? &head->transform() : nullptr;
    currentSkin = world().store().GetInt(SKIN, 0);
    Wear();
}

const std::string& SkinController::SkinTemplate(int skin) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string NONE;
    return skin >= 0 && skin < static_cast<int>(skins.size()) ? skins[skin] : NONE;
}

void SkinController::Wear() {
    const std::string& skin = SkinTemplate(currentSkin);
    if (skin.empty()) return;
    inUseSkins.emplace_back(&world().Instantiate(skin, headPosition.Get()));
}

int SkinController::GetMaxUnlockedSkin() const {
    return world().store().GetInt(MAX_UNLOCKED_SKIN, 0);
}

void SkinController::NextSkin() {
    engine::KeyValueStore& store = world().store();
    // Kept at 0 or more so that the clamp below gets a valid range even with an empty list. With
    // four skins last is 3: an unlocked 2 becomes 3 and sets the jelly flag, and further calls
    // stay at 3.
    int last = std::max(static_cast<int>(skins.size()) - 1, 0);
    int v = std::clamp(store.GetInt(MAX_UNLOCKED_SKIN, 0) + 1, 0, last);
    if (v == last) store.SetInt(JELLY_SKIN, 1);
    store.SetInt(MAX_UNLOCKED_SKIN, v);
    store.Save();
    SelectSkin(v);
}

void SkinController::SelectSkin(int skinValue) {
    // The old objects go before Wear adds the new one, or the head would carry both.
    for (auto& skin : inUseSkins)
        if (engine::GameObject* object = skin.Get()) world().Destroy(*object);
    inUseSkins.clear();
    currentSkin = skinValue;
    world().store().SetInt(SKIN, skinValue);
    world().store().Save();
    Wear();
}

void SkinController::AddSkinToMinion(engine::Transform* head) {
    const std::string& skin = SkinTemplate(currentSkin);
    if (!skin.empty() && head) world().Instantiate(skin, head);
}
