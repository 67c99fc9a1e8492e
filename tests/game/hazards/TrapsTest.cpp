/*
 * Checks the timing of the moving traps, the choice of spike sets, and the guillotine template in
 * a real level. TrapRig builds a bare trap in a running world and keeps a clock that restarts with
 * each activation, so tests can ask where the blade is at a given second. The order is Build, then
 * Activate, then StepTo with rising times. The template tests use HazardLevel instead, with the
 * trap's own zone and a crowd.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/hazards/GuillotineController.h"
#include "game/hazards/SawController.h"
#include "game/hazards/SpikesController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/game/hazards/HazardLevel.h"

using engine::GameObject;
using engine::Vector3;
using Json = nlohmann::ordered_json;

namespace {

// Both points are local to the trap's root, so heights read from the blade do not depend on where
// the trap stands.
constexpr Vector3 HOME{0, 3, 0};
constexpr Vector3 FAR_END{0, 0, 0};

// A moving trap of either kind on a straight track, in play: the blade rests 3 above its far end.
struct TrapRig : HazardLevel {
    // The world owns these objects; the pointers stay null until Build has run.
    TrapController* trap = nullptr;
    GameObject* blade = nullptr;
    GameObject* destination = nullptr;

    template <class Trap>
    void Build(float animationTime, float waitOne, float waitTwo) {
        // The references and times are filled in within the same Construct call that adds the
        // component, and before the first step, when the trap reads them.
        world().Construct([&] {
            GameObject& root = world().CreateGameObject("Trap");
            root.transform().SetPosition({0, 0, 40});
            blade = &world().CreateGameObject("Blade", &root.transform());
            blade->transform().SetLocalPosition(HOME);
            destination = &world().CreateGameObject("Destination", &root.transform());
            destination->transform().SetLocalPosition(FAR_END);
            Trap& t = root.AddComponent<Trap>();
            t.MovablePart = blade;
            t.destinationMovement = &destination->transform();
            t.animationTime = animationTime;
            t.waitTimeOne = waitOne;
            t.waitTimeTwo = waitTwo;
            trap = &t;
        });
        Step();  // the trap records where the blade rests
    }

    float Height() const { return blade->transform().localPosition().y; }
    // Steps frame by frame until `seconds` after the last activation.
    void StepTo(float seconds) {
        // The small tolerance keeps rounding in the product from adding one frame too many. Times
        // count from the activation, not from the last call: StepTo(0.5) then StepTo(0.93) steps
        // just the 0.43 s between, and an earlier time does nothing.
        while (static_cast<float>(frames) * FRAME < seconds - 1e-4f) {
            Step();
            ++frames;
        }
    }
    // Resetting the count makes the activation second zero for later StepTo calls.
    void Activate() {
        trap->TrapActivate();
        frames = 0;
    }
    // Counts just the frames stepped through StepTo; direct Step calls, including the one in
    // Build, leave it alone.
    int frames = 0;
};

enum class Blade { Home, Between, Far };

// Allows 0.001 at either end: 2.9995 is Home and 0.0005 is Far. It knows just the original end
// points, so a test that moves the destination must compare heights itself.
Blade Where(float height) {
    if (height > HOME.y - 1e-3f) return Blade::Home;
    if (height < FAR_END.y + 1e-3f) return Blade::Far;
    return Blade::Between;
}

using BuildTrap = std::function<void(TrapRig&, float, float, float)>;
// Each lambda fixes the trap type of the Build template, which lets one loop run the same test on
// both kinds.
const std::pair<const char*, BuildTrap> KINDS[] = {
    {"guillotine", [](TrapRig& r, float a, float w1, float w2) { r.Build<GuillotineController>(a, w1, w2); }},
    {"saw", [](TrapRig& r, float a, float w1, float w2) { r.Build<SawController>(a, w1, w2); }},
};

}  // namespace

// Each change follows from adding up the times: 1, then 0.5 of waiting makes 1.5, 1 more makes
// 2.5, 2 of waiting makes 4.5, and 1 more makes 5.5. Samples sit 0.07 to 0.1 s from a change, to
// leave room for whole frames, and must rise because StepTo cannot go back.
TEST(MovingTraps, CycleForwardWaitBackWait) {
    // animationTime 1, waits 0.5 and 2: far end at 1 s, back from 1.5 s, home at 2.5 s, forward at 4.5 s.
    const struct {
        float seconds;
        Blade expected;
    } timeline[] = {
        {0.5f, Blade::Between}, {0.93f, Blade::Between}, {1.07f, Blade::Far},  {1.43f, Blade::Far},
        {1.6f, Blade::Between}, {2.43f, Blade::Between}, {2.57f, Blade::Home}, {4.43f, Blade::Home},
        {4.6f, Blade::Between}, {5.57f, Blade::Far},
    };
    for (auto& [kind, build] : KINDS) {
        SCOPED_TRACE(kind);
        TrapRig rig;
        build(rig, 1, 0.5f, 2);
        // These two idle seconds do not shift the timeline, since Activate restarts the clock.
        rig.StepTo(2);
        EXPECT_EQ(Where(rig.Height()), Blade::Home) << "idle until activated";
        rig.Activate();
        for (auto& [seconds, expected] : timeline) {
            rig.StepTo(seconds);
            EXPECT_EQ(Where(rig.Height()), expected) << "at " << seconds << " s";
        }
    }
}

TEST(MovingTraps, LeavingTheZoneFreezesTheBladeUntilTheNextActivation) {
    for (auto& [kind, build] : KINDS) {
        SCOPED_TRACE(kind);
        TrapRig rig;
        build(rig, 1, 0.5f, 2);
        rig.Activate();
        rig.StepTo(0.7f);
        rig.trap->TrapDeactivate();
        float frozen = rig.Height();
        EXPECT_EQ(Where(frozen), Blade::Between);
        // The clock still runs from the activation, so this waits another 5.3 s, longer than the
        // full 4.5 s cycle. A blade still cycling would have moved.
        rig.StepTo(6);
        EXPECT_FLOAT_EQ(rig.Height(), frozen);
        EXPECT_FALSE(rig.trap->IsScheduled("GoBack"));
        EXPECT_FALSE(rig.trap->IsScheduled("GoForward"));

        // Activated again, it goes on forward from where it stopped.
        rig.Activate();
        rig.StepTo(0.5f);
        // Lower than the frozen height means it went on toward the far end and not back home.
        EXPECT_LT(rig.Height(), frozen);
        // Even from partway, the move is finished once animationTime has passed.
        rig.StepTo(1.07f);
        EXPECT_EQ(Where(rig.Height()), Blade::Far);
    }
}

// At 1.2 s the blade is in its first wait, which lasts from 1 to 1.5 s. Had the cycle gone on, it
// would be between the ends at 5 s, halfway through the forward move that starts at 4.5 s.
TEST(MovingTraps, DeactivatingDuringAWaitCancelsIt) {
    TrapRig rig;
    rig.Build<GuillotineController>(1, 0.5f, 2);
    rig.Activate();
    rig.StepTo(1.2f);
    // Makes sure that a return is pending, so there is something to cancel.
    ASSERT_TRUE(rig.trap->IsScheduled("GoBack"));
    rig.trap->TrapDeactivate();
    rig.StepTo(5);
    EXPECT_EQ(Where(rig.Height()), Blade::Far);
}

// The end is moved from 0 to 1 halfway through the first forward move. That move still ends at 0,
// and the next one, from 4.5 to 5.5 s, ends at 1.
TEST(MovingTraps, AMovedDestinationCountsFromTheNextForwardMove) {
    TrapRig rig;
    rig.Build<GuillotineController>(1, 0.5f, 2);
    rig.Activate();
    rig.StepTo(0.5f);
    rig.destination->transform().SetLocalPosition({0, 1, 0});
    rig.StepTo(1.07f);
    EXPECT_NEAR(rig.Height(), 0, 1e-4f) << "this move keeps the end it started with";
    rig.StepTo(5.57f);
    EXPECT_NEAR(rig.Height(), 1, 1e-4f);
}

// Nine frames of 10 degrees make a quarter turn, so the dot product with the first up vector is 0.
// Nine more make a half turn and give -1, this time with the trap active.
TEST(MovingTraps, SawSpinsTenDegreesAFrameWhetherActiveOrNot) {
    TrapRig rig;
    rig.Build<SawController>(1, 0.5f, 2);
    engine::Transform& saw = rig.blade->transform();
    // Taken after Build, whose own step may already have turned the saw, so the angles count from
    // here.
    Vector3 up = saw.up();
    rig.Step(9);  // 90 degrees about its forward axis
    EXPECT_NEAR(Vector3::Dot(saw.up(), up), 0, 1e-4f);
    // An unchanged forward vector shows that the turn is about that axis alone.
    EXPECT_NEAR(Vector3::Dot(saw.forward(), Vector3::forward()), 1, 1e-4f);
    rig.Activate();
    rig.Step(9);
    EXPECT_NEAR(Vector3::Dot(saw.up(), up), -1, 1e-4f);
}

// Amounts 1 to 3 show just the set of that number, while 0 and 4 change nothing.
TEST(Spikes, AmountShowsOneSetOrLeavesThemAsTheLevelHadThem) {
    const struct {
        int amount;
        bool one, two, three;
    } cases[] = {
        {0, true, false, true},  {1, true, false, false}, {2, false, true, false},
        {3, false, false, true}, {4, true, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.amount);
        HazardLevel game;
        engine::World& world = game.world();
        GameObject* sets[3];
        world.Construct([&] {
            GameObject& root = world.CreateGameObject("Spikes");
            for (GameObject*& set : sets) set = &world.CreateGameObject("Set", &root.transform());
            // The mixed start tells "left alone" from "all shown" or "all hidden", and amount 2
            // has to show one set as well as hide the other two.
            sets[1]->SetActive(false);  // the level leaves the first and the third visible
            auto& spikes = root.AddComponent<SpikesController>();
            spikes.amount = c.amount;
            spikes.OneSpike = sets[0];
            spikes.TwoSpike = sets[1];
            spikes.ThreeSpike = sets[2];
        });
        game.Step();
        EXPECT_EQ(sets[0]->activeSelf(), c.one);
        EXPECT_EQ(sets[1]->activeSelf(), c.two);
        EXPECT_EQ(sets[2]->activeSelf(), c.three);
    }
}

// The test places no leader and the zone's collider is off, so the blade's descent has to come
// from autoActivate.
TEST(TrapTemplates, AutoActivatedTrapRunsFromTheStartWithItsZoneOff) {
    HazardLevel level(Json::array({Entry(
        "Guillotine", {{"GuillotineController", {{"autoActivate", true}, {"distanceAlongCurve", 30}}}})}));
    auto& trap = *level.world().FindFirstActive<GuillotineController>();
    EXPECT_FALSE(trap.trapActivator->enabled());
    float rest = trap.startPos.y;
    level.StepSeconds(0.5f);
    EXPECT_LT(trap.MovablePart->transform().position().y, rest);
}

// Follows one run in order: before the zone, under the blade, and past it. The short times give a
// cycle of 0.3 + 0.2 + 0.3 + 0.2 = 1 s, so the blade comes down while the crowd passes.
TEST(TrapTemplates, TheLeaderRunsTheTrapWhileInItsZoneAndTheBladeKillsFollowers) {
    Json leader = Entry("Leader", {{"PlayerNavigationController", {{"distanceAlongCurve", 5}}}});
    Json guillotine = Entry(
        "Guillotine",
        {{"GuillotineController", {{"animationTime", 0.3f}, {"waitTimeOne", 0.2f}, {"waitTimeTwo", 0.2f}}}});
    // Where authoring would have put them.
    leader["position"] = {0, 0, 5};
    guillotine["position"] = {0, 0, 30};
    HazardLevel level(Json::array(
        {leader, Entry("Formation", {{"ArchersFormationController", {{"maxMinions", 20}}}}), guillotine}));
    // Ten is below the maximum of 20, so all of them fit and a lower count later means losses.
    ArchersFormationController::Instance(level.world())->AddMinion(10, false, {-1000, -1000, -1000}, 0);
    auto& trap = *level.world().FindFirstActive<GuillotineController>();
    float rest = trap.MovablePart->transform().position().y;
    level.Hold(static_cast<int>(1 / GameHarness::FRAME));  // short of the zone, 12 before the trap
    EXPECT_FLOAT_EQ(trap.MovablePart->transform().position().y, rest) << "idle until the leader enters";
    level.Hold(static_cast<int>(2 / GameHarness::FRAME));  // the crowd runs under the blade
    // Just a drop is required, since how many are hit depends on how the crowd's passage falls in
    // with the blade's cycle.
    EXPECT_LT(ArchersFormationController::Instance(level.world())->Minions.size(), 10u)
        << "followers met the blade";
    EXPECT_TRUE(PlayerNavigationController::Instance(level.world())->move) << "the leader cannot die here";
    level.Hold(static_cast<int>(2 / GameHarness::FRAME));  // out of the zone
    float frozen = trap.MovablePart->transform().position().y;
    level.StepSeconds(1);
    EXPECT_FLOAT_EQ(trap.MovablePart->transform().position().y, frozen) << "stopped when the leader left";
}
