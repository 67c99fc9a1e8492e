/*
 * Checks the description side of animation: clips with targets and events, and controllers with
 * parameters, states and transitions, without playing anything. States, parameters and targets are
 * declared by name and then referred to by index in order of declaration, so a name has to be
 * declared before a transition can use it. NextState takes the current state's index and the
 * parameter values and returns the index of the state to enter, or -1 to stay. Invalid
 * descriptions are rejected by the call that makes them, with a message naming the clip or
 * controller.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorController;

// Each condition is tried with one value that holds and one that does not, against the threshold
// 10. Greater and Less are both tried at 10 itself, which pins them as strict comparisons.
TEST(AnimatorController, ConditionsCompareTheParameterWithTheThreshold) {
    struct Case {
        AnimatorCondition condition;
        int value;
        bool switches;
    };
    const std::vector<Case> cases = {
        {AnimatorCondition::Equals, 10, true},  {AnimatorCondition::Equals, 9, false},
        {AnimatorCondition::NotEqual, 9, true}, {AnimatorCondition::NotEqual, 10, false},
        {AnimatorCondition::Greater, 11, true}, {AnimatorCondition::Greater, 10, false},
        {AnimatorCondition::Less, 9, true},     {AnimatorCondition::Less, 10, false},
    };
    for (const Case& c : cases) {
        AnimatorController controller("Crowd");
        controller.AddParameter("State");
        controller.AddState("Run", AnimationClip("Run", 1, true));
        controller.AddState("Stop", AnimationClip("Stop", 1, false));
        controller.AddTransition("Run", "Stop", "State", c.condition, 10);
        std::vector<int> values = {c.value};
        // Run is state 0 and Stop is state 1, so 1 means the transition was taken.
        EXPECT_EQ(controller.NextState(0, values), c.switches ? 1 : -1)
            << "condition " << static_cast<int>(c.condition) << ", value " << c.value;
    }
}

TEST(AnimatorController, FirstHoldingTransitionWinsAndAnyStateNeverReentersItsTarget) {
    AnimatorController controller("Crowd");
    controller.AddParameter("State");
    controller.AddState("Idle", AnimationClip("Idle", 1, true));
    controller.AddState("Run", AnimationClip("Run", 1, true));
    controller.AddState("Stop", AnimationClip("Stop", 1, false));
    // With the parameter at 0 both this transition and the one below hold in Idle, and they lead
    // to different states, so the result tells which one won.
    controller.AddAnyStateTransition("Run", "State", AnimatorCondition::Equals, 0);
    controller.AddTransition("Idle", "Stop", "State", AnimatorCondition::Equals, 0);
    std::vector<int> zero = {0};
    EXPECT_EQ(controller.NextState(0, zero), 1) << "declared first";
    // The any-state condition still holds in Run, but taking it would restart Run on every
    // evaluation, so its own target is left out.
    EXPECT_EQ(controller.NextState(1, zero), -1) << "already running";
    EXPECT_EQ(controller.NextState(2, zero), 1);
}

TEST(AnimatorController, TargetsOfAllClipsAreListedOnce) {
    AnimationClip run("Run", 1, true);
    EXPECT_EQ(run.AddTarget("LegL"), 0);
    // The returned number is an index within the clip, so ArmL is 1 in this clip but 0 in the next
    // one.
    EXPECT_EQ(run.AddTarget("ArmL"), 1);
    AnimationClip shoot("Shoot", 1, true);
    shoot.AddTarget("ArmL");
    shoot.AddTarget("Bow");
    AnimatorController controller("Crowd");
    controller.AddState("Run", run);
    controller.AddState("Shoot", shoot);
    // The controller merges the clips' targets in order of first appearance, so ArmL, used by
    // both, takes a single slot.
    EXPECT_EQ(controller.targets(), (std::vector<std::string>{"LegL", "ArmL", "Bow"}));
    // Each state maps its clip's own indices to the merged list: for Shoot, ArmL goes from 0 to 1
    // and Bow from 1 to 2.
    EXPECT_EQ(controller.states()[1].targets, (std::vector<int>{1, 2}));
}

TEST(AnimatorController, EventsAreKeptInTimeOrder) {
    AnimationClip clip("Shoot", 1, true);
    clip.AddEvent(0.7f, "b");
    clip.AddEvent(0.2f, "a");
    // Shares its time with "b", which was added first, so it must come after it.
    clip.AddEvent(0.7f, "c");
    std::vector<std::string> names;
    for (const auto& e : clip.events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(AnimatorController, BadDescriptionsAreNamed) {
    struct Case {
        const char* what;
        std::function<void()> build;
        std::string message;
    };
    // Returns a fresh controller on each call, so a declaration made by one case cannot affect
    // another.
    auto crowd = [] {
        AnimatorController c("Crowd");
        c.AddParameter("State");
        c.AddState("Run", AnimationClip("Run", 1, true));
        return c;
    };
    // The event ranges differ by clip kind: a looping clip excludes its end, because that instant
    // is already the start of the next loop, while a clip that plays once includes it.
    const std::vector<Case> cases = {
        {"zero length", [] { AnimationClip("Run", 0, true); },
         "AnimationClip 'Run': length 0 s is not a positive number of seconds"},
        {"event at the end of a loop",
         [] { AnimationClip("Shoot", 0.9f, true).AddEvent(0.9f, "ShootEvent"); },
         "AnimationClip 'Shoot': event 'ShootEvent' at 0.9 s lies outside [0, 0.9 s) of a looping clip"},
        {"event past the end", [] { AnimationClip("Stop", 0.5f, false).AddEvent(0.6f, "Land"); },
         "AnimationClip 'Stop': event 'Land' at 0.6 s lies outside [0, 0.5 s]"},
        {"negative event", [] { AnimationClip("Stop", 0.5f, false).AddEvent(-0.1f, "Land"); },
         "AnimationClip 'Stop': event 'Land' at -0.1 s lies outside [0, 0.5 s]"},
        {"unnamed event", [] { AnimationClip("Stop", 0.5f, false).AddEvent(0.1f, ""); },
         "AnimationClip 'Stop': the event at 0.1 s has no name"},
        {"target twice",
         [] {
             AnimationClip clip("Run", 1, true);
             // The first declaration has to succeed; only the repeat below is expected to throw.
             clip.AddTarget("ArmL");
             clip.AddTarget("ArmL");
         },
         "AnimationClip 'Run': target 'ArmL' is declared twice"},
        {"state twice", [&] { crowd().AddState("Run", AnimationClip("Run", 1, true)); },
         "AnimatorController 'Crowd': state 'Run' is declared twice"},
        {"negative speed", [&] { crowd().AddState("Back", AnimationClip("Back", 1, true), -1); },
         "AnimatorController 'Crowd': state 'Back': speed must be a finite number of 0 or more"},
        {"parameter twice", [&] { crowd().AddParameter("State"); },
         "AnimatorController 'Crowd': parameter 'State' is declared twice"},
        {"unknown target state",
         [&] { crowd().AddAnyStateTransition("Stop2", "State", AnimatorCondition::Equals, 10); },
         "AnimatorController 'Crowd': transition names state 'Stop2', which is not declared"},
        {"unknown parameter",
         [&] { crowd().AddAnyStateTransition("Run", "Stat", AnimatorCondition::Equals, 0); },
         "AnimatorController 'Crowd': transition names parameter 'Stat', which is not declared"},
        {"self transition",
         [&] { crowd().AddTransition("Run", "Run", "State", AnimatorCondition::Equals, 0); },
         "AnimatorController 'Crowd': transition from 'Run' to itself"},
    };
    for (const Case& c : cases) {
        try {
            c.build();
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}
