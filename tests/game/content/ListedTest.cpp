/*
 * Compares the lists of active components, kept by type, with a full scan of the world after each
 * of a series of changes. One world goes through the whole series, so the changes depend on their
 * order and some use objects made by earlier ones. Both results are compared as sequences of
 * pointers, which means a component that is missing, extra, repeated or out of place fails the
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "game/content/Listed.h"
#include "game/hazards/BonusController.h"
#include "game/hazards/SawController.h"
#include "game/hazards/SpikesController.h"

using engine::GameObject;
using engine::World;

namespace {

// Collects addresses in the order of the visit, so comparing two results also compares their
// order.
template <class T>
std::vector<T*> Visited(const World& world) {
    std::vector<T*> seen;
    Listed<T>::ForEachActive(world, [&](T& c) { seen.push_back(&c); });
    return seen;
}

// Traps (of two kinds), spikes and gates coming and going in every way the world allows: after each change
// the lists hold what a scan of every object finds, in the same order.
TEST(Listed, HoldsWhatAScanOfTheWorldFinds) {
    // The lambdas below capture these locals by reference: one change stores a pointer and a later
    // one uses it.
    World world;
    GameObject& first = world.CreateGameObject("First");
    GameObject* hidden = nullptr;
    GameObject* later = nullptr;
    SpikesController* loneSpikes = nullptr;
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a trap", [&] { first.AddComponent<TrapController>(); }},
        {"a saw on a newer object", [&] { world.CreateGameObject("Saw").AddComponent<SawController>(); }},
        {"spikes on the older object go before the newer one's",
         [&] { loneSpikes = &first.AddComponent<SpikesController>(); }},
        {"a second trap and a gate on the older object",
         [&] {
             // Added after the saw but to an older object, so a list kept simply in order of
             // adding could differ from the scan.
             first.AddComponent<TrapController>();
             first.AddComponent<BonusController>();
         }},
        {"built with hooks held back",
         [&] {
             // Components and a child arrive together here, and the lists must be right once
             // Construct returns.
             world.Construct([&] {
                 later = &world.CreateGameObject("Later");
                 later->AddComponent<SpikesController>();
                 later->AddComponent<BonusController>();
                 world.CreateGameObject("Child", &later->transform()).AddComponent<SawController>();
             });
         }},
        {"under a hidden parent", [&] { later->SetActive(false); }},
        {"shown again", [&] { later->SetActive(true); }},
        {"made hidden, never created",
         [&] {
             hidden = &world.CreateGameObject("Hidden");
             // Hidden before the trap is added, so the trap starts out on an inactive object and
             // is first created when the object is shown.
             hidden->SetActive(false);
             hidden->AddComponent<TrapController>();
         }},
        {"created when first shown", [&] { hidden->SetActive(true); }},
        {"one component marked for destruction", [&] { world.Destroy(*loneSpikes); }},
        {"an object marked for destruction", [&] { world.Destroy(*later); }},
        {"both gone at the frame's end", [&] { world.Frame(1.0f / 60); }},
        {"a trap after them", [&] { world.CreateGameObject("Last").AddComponent<SawController>(); }},
        {"the scene unloaded",
         [&] {
             world.RegisterScene("Empty", [](World&) {});
             world.LoadScene("Empty");
             // The frame lets the scene change go through before the lists are compared.
             world.Frame(1.0f / 60);
         }},
    };
    // The comparison runs straight after the change, without a frame in between. Components marked
    // for destruction are thus compared while still waiting to be removed, and again after the
    // frame has removed them.
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(Visited<TrapController>(world), world.FindAll<TrapController>()) << what;
        EXPECT_EQ(Visited<SpikesController>(world), world.FindAll<SpikesController>()) << what;
        EXPECT_EQ(Visited<BonusController>(world), world.FindAll<BonusController>()) << what;
    }
    // Matching the scan isn't enough here, since both could still hold the old traps; the list
    // must really be empty.
    EXPECT_TRUE(Visited<TrapController>(world).empty());
}

}  // namespace
