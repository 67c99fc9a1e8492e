#include "engine/world/DrawRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/BodyRenderer.h"
#include "engine/world/World.h"

using engine::GameObject;
using engine::MeshRenderer;
using engine::UIRect;
using engine::World;

namespace {

// What a scan of every object finds of them, shown and enabled.
std::vector<MeshRenderer*> ShownByScan(const World& world) {
    std::vector<MeshRenderer*> shown;
    for (MeshRenderer* r : world.FindAll<MeshRenderer>())
        if (r->enabled()) shown.push_back(r);
    return shown;
}

}  // namespace

// The lists must give what a scan of every object gives, in the same order (the draw order of widgets
// and of equal parts), however components come and go and objects are shown and hidden.
TEST(DrawRegistry, ListsWhatAScanOfTheObjectsFinds) {
    World world;
    GameObject& a = world.CreateGameObject("a");
    GameObject& b = world.CreateGameObject("b");
    GameObject& c = world.CreateGameObject("c");
    GameObject& child = world.CreateGameObject("child", &c.transform());
    GameObject& hidden = world.CreateGameObject("hidden");
    hidden.SetActive(false);
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"a renderer on the second object", [&] { b.AddComponent<MeshRenderer>(); }},
        {"then one on the first: it goes first", [&] { a.AddComponent<MeshRenderer>(); }},
        {"a body renderer counts as a renderer", [&] { c.AddComponent<engine::BodyRenderer>(); }},
        {"a second renderer on the first object", [&] { a.AddComponent<MeshRenderer>(); }},
        {"a renderer on a child", [&] { child.AddComponent<MeshRenderer>(); }},
        {"widgets on a child and its parent",
         [&] {
             child.AddComponent<UIRect>();
             c.AddComponent<UIRect>();
         }},
        {"a renderer and a widget on a hidden object",
         [&] {
             hidden.AddComponent<MeshRenderer>();
             hidden.AddComponent<UIRect>();
         }},
        {"the hidden object shown", [&] { hidden.SetActive(true); }},
        {"a parent hidden with its child", [&] { c.SetActive(false); }},
        {"a disabled renderer", [&] { a.GetComponents<MeshRenderer>()[1]->SetEnabled(false); }},
        {"the parent shown again", [&] { c.SetActive(true); }},
        {"the child moved under a hidden object",
         [&] {
             hidden.SetActive(false);
             child.transform().SetParent(&hidden.transform(), false);
         }},
        {"built with hooks held back",
         [&] {
             world.Construct([&] {
                 GameObject& built = world.CreateGameObject("built");
                 built.AddComponent<MeshRenderer>();
                 built.AddComponent<UIRect>();
             });
         }},
        {"a destroyed renderer", [&] { world.Destroy(*a.GetComponent<MeshRenderer>()); }},
        {"a destroyed object", [&] { world.Destroy(b); }},
        {"a parent destroyed with its child", [&] { world.Destroy(hidden); }},
    };
    for (const Step& step : steps) {
        step.apply();
        world.Frame(0.1f);
        EXPECT_EQ(world.drawables().shown<MeshRenderer>(), ShownByScan(world)) << step.what;
        EXPECT_EQ(world.drawables().all<UIRect>(), world.FindAll<UIRect>(true)) << step.what;
    }
    EXPECT_EQ(world.drawables().shown<MeshRenderer>().size(), 2u) << "c's and the built one";
    EXPECT_EQ(world.drawables().all<UIRect>().size(), 2u);
}

TEST(DrawRegistry, ShownFollowsTheObjectAndTheComponent) {
    World world;
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& object = world.CreateGameObject("object", &parent.transform());
    auto& renderer = object.AddComponent<MeshRenderer>();
    EXPECT_TRUE(engine::DrawRegistry::Shown(renderer));
    parent.SetActive(false);
    EXPECT_FALSE(engine::DrawRegistry::Shown(renderer)) << "under a hidden parent";
    parent.SetActive(true);
    renderer.SetEnabled(false);
    EXPECT_FALSE(engine::DrawRegistry::Shown(renderer)) << "disabled";
    renderer.SetEnabled(true);
    world.Destroy(object);
    EXPECT_FALSE(engine::DrawRegistry::Shown(renderer)) << "destroyed, until the end of the frame";
}
