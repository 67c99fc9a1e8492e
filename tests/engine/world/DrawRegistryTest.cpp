#include "engine/world/DrawRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/BodyRenderer.h"
#include "engine/world/World.h"

using engine::DrawRegistry;
using engine::GameObject;
using engine::MeshRenderer;
using engine::UIRect;
using engine::World;

// The lists must give what a scan of every object gives, in the same order (the draw order of
// widgets and of equal parts), however components come and go.
TEST(DrawRegistry, ListsWhatAScanOfTheObjectsFinds) {
    World world;
    GameObject& a = world.CreateGameObject("a");
    GameObject& b = world.CreateGameObject("b");
    GameObject& c = world.CreateGameObject("c");
    GameObject& child = world.CreateGameObject("child", &c.transform());
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"a renderer on the second object", [&] { b.AddComponent<MeshRenderer>(); }},
        {"then one on the first: it goes first", [&] { a.AddComponent<MeshRenderer>(); }},
        {"a body renderer counts as a renderer", [&] { c.AddComponent<engine::BodyRenderer>(); }},
        {"a second renderer on the first object", [&] { a.AddComponent<MeshRenderer>(); }},
        {"widgets on a child and its parent",
         [&] {
             child.AddComponent<UIRect>();
             c.AddComponent<UIRect>();
         }},
        {"an object made later, put under an older one",
         [&] {
             GameObject& late = world.CreateGameObject("late");
             late.AddComponent<MeshRenderer>();
             late.transform().SetParent(&a.transform(), false);
         }},
        {"a destroyed renderer", [&] { world.Destroy(*a.GetComponent<MeshRenderer>()); }},
        {"a destroyed object", [&] { world.Destroy(b); }},
        {"a parent destroyed with its child", [&] { world.Destroy(c); }},
    };
    for (const Step& step : steps) {
        step.apply();
        world.Frame(0.1f);
        EXPECT_EQ(world.drawables().all<MeshRenderer>(), world.FindAll<MeshRenderer>(true)) << step.what;
        EXPECT_EQ(world.drawables().all<UIRect>(), world.FindAll<UIRect>(true)) << step.what;
    }
    EXPECT_EQ(world.drawables().all<MeshRenderer>().size(), 2u);
    EXPECT_TRUE(world.drawables().all<UIRect>().empty());
}

TEST(DrawRegistry, HiddenAndDisabledStayListedButAreNotShown) {
    World world;
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& object = world.CreateGameObject("object", &parent.transform());
    auto& renderer = object.AddComponent<MeshRenderer>();
    EXPECT_TRUE(DrawRegistry::Shown(renderer));
    parent.SetActive(false);
    EXPECT_FALSE(DrawRegistry::Shown(renderer)) << "under a hidden parent";
    parent.SetActive(true);
    renderer.SetEnabled(false);
    EXPECT_FALSE(DrawRegistry::Shown(renderer)) << "disabled";
    renderer.SetEnabled(true);
    world.Destroy(object);
    EXPECT_FALSE(DrawRegistry::Shown(renderer)) << "destroyed, until the end of the frame";
    EXPECT_EQ(world.drawables().all<MeshRenderer>().size(), 1u);
    world.Frame(0.1f);
    EXPECT_TRUE(world.drawables().all<MeshRenderer>().empty());
}
