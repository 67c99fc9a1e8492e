/*
 * Builds and hands out pooled objects, with activeSelf as the only mark of being in use. Take does
 * not activate what it returns, so a caller must do that before the next Take or the same object
 * is handed out again.
 */
#include "game/archery/Pool.h"

#include "engine/world/World.h"

namespace {

engine::GameObject& MakeHidden(engine::GameObject& owner, const std::string& templateName) {
    engine::World& world = owner.world();
    return world.Construct([&]() -> engine::GameObject& {
        engine::GameObject& made = world.Instantiate(templateName, &owner.transform());
        made.SetActive(false);
        return made;
    });
}

}  // namespace

namespace Pool {

void Fill(engine::GameObject& owner, const std::string& templateName, int count,
          std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (int i = 0; i < count; ++i) objects.emplace_back(MakeHidden(owner, templateName));
}

engine::GameObject& Take(engine::GameObject& owner, const std::string& templateName,
                         std::vector<engine::Ref<engine::GameObject>>& objects) {
    // An empty Ref is passed over and its entry stays in the list.
    for (auto& object : objects)
        if (object && !object->activeSelf()) return *object;
    return *objects.emplace_back(MakeHidden(owner, templateName));
}

}  // namespace Pool
