/*
 * Checks the world's cached draw lists and a renderer's cached mesh against a slower, direct way
 * of getting the same answer. The first test walks one world through a table of changes and, after
 * a frame for each, compares the lists with a fresh search of the objects. The second asks about
 * one renderer's visibility with no frame between the changes, and the third compares the mesh a
 * renderer draws with its object's first filter after each step. The steps of a table share one
 * world and build on each other, so their order matters.
 */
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
    // The search without an argument is relied on to leave out hidden objects, so only the
    // component's own switch is tested here. Widgets are searched with true below, which takes
    // hidden ones too.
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
        // Captures the test's objects by reference, so a step sees what the earlier steps did to
        // them.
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
             // The child gets its widget before its parent does, although the parent was created
             // first. A list that merely appended new widgets would differ from the scan here.
             child.AddComponent<UIRect>();
             c.AddComponent<UIRect>();
         }},
        {"a renderer and a widget on a hidden object",
         [&] {
             // The renderer must stay out of the shown list while the widget must enter its own,
             // which holds hidden widgets as well.
             hidden.AddComponent<MeshRenderer>();
             hidden.AddComponent<UIRect>();
         }},
        {"the hidden object shown", [&] { hidden.SetActive(true); }},
        {"a parent hidden with its child", [&] { c.SetActive(false); }},
        {"a disabled renderer", [&] { a.GetComponents<MeshRenderer>()[1]->SetEnabled(false); }},
        {"the parent shown again", [&] { c.SetActive(true); }},
        {"the child moved under a hidden object",
         [&] {
             // Nothing is switched on the child itself: only its new parent hides it.
             hidden.SetActive(false);
             child.transform().SetParent(&hidden.transform(), false);
         }},
        {"built with hooks held back",
         [&] {
             // Hooks run only after this body returns, so the lists must pick up components that
             // joined while their hooks were waiting.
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
        // Destroyed components leave at the end of a frame, so the lists are compared after one.
        world.Frame(0.1f);
        EXPECT_EQ(world.drawables().shown<MeshRenderer>(), ShownByScan(world)) << step.what;
        EXPECT_EQ(world.drawables().all<UIRect>(), world.FindAll<UIRect>(true)) << step.what;
    }
    // Fixed counts, since two equally wrong or empty lists would also compare equal. The first
    // object has lost one renderer and its other is disabled; the second object, the hidden one
    // and the child are destroyed.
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
    // Destroying only marks the object until the frame ends, so the reference may still be read
    // below. A call to Frame before the check would leave it dangling.
    world.Destroy(object);
    EXPECT_FALSE(engine::DrawRegistry::Shown(renderer)) << "destroyed, until the end of the frame";
}

// A renderer keeps its filter instead of looking it up every frame: it must draw the mesh of the object's
// first filter not destroyed, whichever of the two came first and however filters come and go.
TEST(DrawRegistry, ARendererDrawsItsObjectsFirstFilter) {
    World world;
    GameObject& object = world.CreateGameObject("object");
    // Makes a new mesh on each call, so comparing pointers tells one filter's mesh from another's.
    auto mesh = [](const char* name) {
        auto m = std::make_shared<engine::Mesh>();
        m->name = name;
        return m;
    };
    std::vector<MeshRenderer*> renderers;
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"a renderer without a filter", [&] { renderers.push_back(&object.AddComponent<MeshRenderer>()); }},
        {"a filter after the renderer",
         [&] { object.AddComponent<engine::MeshFilter>().mesh = mesh("first"); }},
        {"a second filter: the first stays",
         [&] { object.AddComponent<engine::MeshFilter>().mesh = mesh("second"); }},
        {"a renderer after the filters", [&] { renderers.push_back(&object.AddComponent<MeshRenderer>()); }},
        {"the filter's mesh replaced",
         [&] { object.GetComponent<engine::MeshFilter>()->mesh = mesh("again"); }},
        {"the first filter destroyed, before the end of the frame",
         [&] { world.Destroy(*object.GetComponent<engine::MeshFilter>()); }},
        {"the frame ends", [&] { world.Frame(0.1f); }},
        {"the last filter destroyed", [&] { world.Destroy(*object.GetComponent<engine::MeshFilter>()); }},
        {"a filter added in the same frame",
         [&] { object.AddComponent<engine::MeshFilter>().mesh = mesh("new"); }},
        {"the frame ends again", [&] { world.Frame(0.1f); }},
    };
    for (const Step& step : steps) {
        step.apply();
        // Looked up afresh after each step. Once the first filter is destroyed this gives the
        // second, even before the frame ends, and with both gone it gives null, for which the
        // renderers must draw no mesh.
        const engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>();
        for (const MeshRenderer* renderer : renderers)
            EXPECT_EQ(renderer->DrawnMesh(), filter ? filter->mesh : nullptr) << step.what;
    }
    EXPECT_EQ(renderers.front()->DrawnMesh()->name, "new");
}
