/*
 * Plays controllers on objects in a small world, advancing it with Frame and then reading the
 * state, the clip time, the limb angle and the events received. In each frame the animator takes
 * the parameters as the update callbacks left them, follows a transition if one holds, advances
 * the clip, raises the events it passed and poses the named children. A controller is shared and
 * holds no playing state; each animator has its own parameters, state and time. Play switches at
 * once, whereas a changed parameter takes effect in the next frame.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::Component;
using engine::GameObject;
using engine::PoseTargets;
using engine::Quaternion;
using engine::World;

namespace {

// Notes every clip event it receives, with the game time of the frame.
struct Listener : Component {
    std::vector<std::string> names;
    // Runs parallel to names. It holds the time of the frame that delivered the event, which can
    // be later than the event's exact time by up to one frame.
    std::vector<float> times;
    void OnAnimationEvent(const std::string& name) override {
        names.push_back(name);
        times.push_back(world().time().timeSinceLevelLoad);
    }
};

// A limb that swings 100 degrees a second about x, so the pose shows the clip time.
AnimationClip Swing(const std::string& name, float length, bool loop, const std::string& limb = "ArmL") {
    AnimationClip clip(name, length, loop);
    int target = clip.AddTarget(limb);
    // The target index is captured by value because the pose function outlives this call. At clip
    // time 0.25 s the limb stands at 25 degrees, so an angle read in a test gives the clip time
    // directly.
    clip.SetPose([target](float t, PoseTargets& pose) { pose.SetLocalEulerAngles(target, {t * 100, 0, 0}); });
    return clip;
}

// The crowd's contract: "State" 0 runs, 1 stands, 10 stops, and "Stop2" is entered only by Play. The
// shooting clip loops in both Run and Idle, and releases at 0.4 s of its 0.9 s.
std::shared_ptr<const AnimatorController> Crowd() {
    auto c = std::make_shared<AnimatorController>("Crowd");
    // The parameter starts at 1, so an animator that nobody steers stays in Idle, the first state.
    c->AddParameter("State", 1);
    AnimationClip shoot = Swing("Shoot", 0.9f, true);
    shoot.AddEvent(0.4f, "ShootEvent");
    c->AddState("Idle", shoot);
    c->AddState("Run", shoot);
    c->AddState("Stop", Swing("Stop", 0.5f, false));
    c->AddState("Stop2", Swing("Stop2", 0.5f, false));
    c->AddAnyStateTransition("Run", "State", AnimatorCondition::Equals, 0);
    c->AddAnyStateTransition("Idle", "State", AnimatorCondition::Equals, 1);
    // Stop is reached only from these two states. As an any-state transition, the value 10 would
    // also pull an animator out of Stop2, which has to last after Play.
    for (const char* from : {"Idle", "Run"})
        c->AddTransition(from, "Stop", "State", AnimatorCondition::Equals, 10);
    return c;
}

float XAngle(const GameObject& o) {
    return o.transform().localEulerAngles().x;
}

// The members are initialized in order of declaration: the world comes first because it creates
// the objects, and the three objects form the chain Archer, Body, ArmL, so the animated limb is
// not a direct child. The animator and the listener sit on the same object, which is where clip
// events are delivered.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { animator.SetController(Crowd()); }

    World world;
    GameObject& model = world.CreateGameObject("Archer");
    GameObject& body = world.CreateGameObject("Body", &model.transform());
    GameObject& arm = world.CreateGameObject("ArmL", &body.transform());
    Animator& animator = model.AddComponent<Animator>();
    Listener& listener = model.AddComponent<Listener>();
};

}  // namespace

TEST_F(AnimatorTest, StateParameterDrivesTheStates) {
    struct Case {
        int state;
        const char* expected;
    };
    // The steps run on one animator, so each starts from the state the previous one left. The last
    // step leaves Stop through the any-state transition to Run.
    const std::vector<Case> steps = {{1, "Idle"}, {0, "Run"},   {1, "Idle"},
                                     {0, "Run"},  {10, "Stop"}, {0, "Run"}};
    for (const Case& c : steps) {
        animator.SetInteger("State", c.state);
        world.Frame(0.1f);
        EXPECT_EQ(animator.CurrentStateName(), c.expected) << "State " << c.state;
        EXPECT_EQ(animator.GetInteger("State"), c.state);
    }
}

TEST_F(AnimatorTest, HoldingTheParameterKeepsTheStatePlaying) {
    animator.SetInteger("State", 0);
    for (int i = 0; i < 3; ++i) world.Frame(0.09f);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    // Three frames of 0.09 s make 0.27 s of a 0.9 s clip, which is 0.3. Entering Run anew in each
    // frame would leave it at 0.1.
    EXPECT_NEAR(animator.NormalizedTime(), 0.3f, 1e-5f) << "entered once, not every frame";
}

TEST_F(AnimatorTest, PlayStop2SwitchesAtOnceAndStays) {
    animator.SetInteger("State", 0);
    world.Frame(0.3f);
    animator.SetInteger("State", 10);
    // No frame runs between setting the parameter and this call, so the checks below see the
    // switch made by Play alone. The value 10 stays set during the frames that follow.
    animator.Play("Stop2");
    EXPECT_EQ(animator.CurrentStateName(), "Stop2");
    EXPECT_EQ(animator.NormalizedTime(), 0);
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Stop2") << "no transition leaves it";
    EXPECT_EQ(animator.NormalizedTime(), 1) << "a clip that does not loop holds its end";
    // The clip stops at its length of 0.5 s, although 1 s has passed, and 0.5 s is 50 degrees.
    EXPECT_NEAR(XAngle(arm), 50, 1e-3f);
}

TEST_F(AnimatorTest, ParametersSetInUpdateTakeEffectInTheSameFrame) {
    struct Runner : Component {
        void OnUpdate() override { GetComponent<Animator>()->SetInteger("State", 0); }
    };
    // Its OnUpdate sets the parameter within the frame, so Run can only show up after that same
    // frame if animators step after the updates.
    model.AddComponent<Runner>();
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

TEST(Animator, LoopingEventFiresOncePerLoopAtAnyFrameRate) {
    for (int fps : {30, 60}) {
        World w;
        GameObject& m = w.CreateGameObject("Leader");
        w.CreateGameObject("ArmL", &m.transform());
        Animator& a = m.AddComponent<Animator>();
        Listener& l = m.AddComponent<Listener>();
        a.SetController(Crowd());
        a.SetInteger("State", 0);
        // Nine seconds hold ten releases, the last at 0.4 + 9 * 0.9 = 8.5 s. The next would come
        // at 9.4 s, so rounding in the summed frame times cannot change the count.
        for (int frame = 0; frame < 9 * fps; ++frame) w.Frame(1.0f / static_cast<float>(fps));
        ASSERT_EQ(l.names.size(), 10u) << fps << " fps: releases at 0.4, 1.3, ..., 8.5 s";
        // A release is noted on a frame boundary, so a gap may differ from 0.9 s by one frame; the
        // factor 1.01 leaves room for rounding.
        for (size_t i = 1; i < l.times.size(); ++i)
            EXPECT_NEAR(l.times[i] - l.times[i - 1], 0.9f, 1.01f / static_cast<float>(fps)) << fps << " fps";
    }
}

TEST_F(AnimatorTest, BigStepRaisesEveryCrossedEventOnceInOrder) {
    auto c = std::make_shared<AnimatorController>("Volley");
    AnimationClip clip("Shoot", 0.9f, true);
    clip.AddEvent(0.1f, "draw");
    clip.AddEvent(0.4f, "release");
    c->AddState("Shoot", clip);
    animator.SetController(c);
    world.Frame(4.1f);  // [0, 4.1) holds 0.1, 0.4, 1.0, 1.3, 1.9, 2.2, 2.8, 3.1, 3.7, 4.0
    std::vector<std::string> expected;
    for (int loop = 0; loop < 5; ++loop) expected.insert(expected.end(), {"draw", "release"});
    EXPECT_EQ(listener.names, expected);
    // The normalized time counts whole loops and does not wrap: 4.1 / 0.9 is about 4.56, which is
    // four full loops and a bit more than half of the fifth.
    EXPECT_NEAR(animator.NormalizedTime(), 4.1f / 0.9f, 1e-4f);
    world.Frame(2.0f);  // [4.1, 6.1) holds 4.6, 4.9, 5.5, 5.8
    EXPECT_EQ(listener.names.size(), expected.size() + 4);
}

TEST_F(AnimatorTest, EventsAtTheStartAndTheEndOfAClipFireOnce) {
    auto c = std::make_shared<AnimatorController>("Edges");
    AnimationClip loop("Loop", 1, true);
    loop.AddEvent(0, "start");
    AnimationClip once("Once", 1, false);
    once.AddEvent(0, "start");
    once.AddEvent(1, "end");
    c->AddState("Loop", loop);
    c->AddState("Once", once);
    animator.SetController(c);
    // A step covers the time from its start up to, but not including, its end. A step of length
    // zero is therefore empty, and the event at 0 waits for the first real step.
    world.Frame(0);
    EXPECT_TRUE(listener.names.empty()) << "a frame of no time crosses nothing";
    world.Frame(0.5f);
    // This step covers [0.5, 1.0), so the start of the second loop is left for the next one.
    world.Frame(0.5f);
    EXPECT_EQ(listener.names, (std::vector<std::string>{"start"}))
        << "the second loop begins at 1.0, not before";
    world.Frame(0.25f);
    EXPECT_EQ(listener.names.size(), 2u);
    listener.names.clear();
    animator.Play("Once");
    // The clip ends after two of these five frames. Its end event still fires although it lies on
    // the edge of a step, and the frames spent holding the end do not repeat it.
    for (int i = 0; i < 5; ++i) world.Frame(0.5f);
    EXPECT_EQ(listener.names, (std::vector<std::string>{"start", "end"}));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesThePoseAndRaisesNothing) {
    animator.SetInteger("State", 0);
    world.Frame(0.3f);
    // Kept for exact comparison, since a frozen animator must not move even by a rounding error.
    const float angle = XAngle(arm);
    const float time = animator.NormalizedTime();
    struct Switch {
        const char* what;
        std::function<void(bool)> set;
    };
    const std::vector<Switch> switches = {
        {"component disabled", [&](bool on) { animator.SetEnabled(on); }},
        {"object hidden", [&](bool on) { model.SetActive(on); }},
    };
    for (const Switch& s : switches) {
        s.set(false);
        EXPECT_EQ(world.animation().Count(), 0) << s.what;
        // A trap while the animator is off: if transitions were still evaluated, the state would
        // change to Stop. The value goes back to 0 before switching on, so that Run simply
        // continues.
        animator.SetInteger("State", 10);
        // Three seconds pass here, enough to cross several releases if the clip were still
        // advancing.
        for (int i = 0; i < 30; ++i) world.Frame(0.1f);
        EXPECT_EQ(XAngle(arm), angle) << s.what;
        EXPECT_EQ(animator.NormalizedTime(), time) << s.what;
        EXPECT_EQ(animator.CurrentStateName(), "Run") << s.what;
        EXPECT_TRUE(listener.names.empty()) << s.what;
        animator.SetInteger("State", 0);
        s.set(true);
        EXPECT_EQ(world.animation().Count(), 1) << s.what;
    }
    world.Frame(0.2f);
    EXPECT_EQ(listener.names.size(), 1u) << "resumes from 0.3 s and passes the release at 0.4 s";
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesUnlessUnscaled) {
    animator.SetInteger("State", 0);
    world.Frame(0.1f);
    // From here on frames still arrive with a real duration, but scaled game time stands still:
    // the 60 frames below last 2 s and must not move the clip.
    world.time().timeScale = 0;
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 30);
    EXPECT_NEAR(XAngle(arm), 10, 1e-3f);
    EXPECT_TRUE(listener.names.empty());
    animator.SetUpdateUnscaled(true);
    // The clip goes on from 0.1 s to 0.5 s. The 2 s of the pause are not made up for, and the
    // release at 0.4 s is crossed once.
    world.Frame(0.4f);
    EXPECT_NEAR(XAngle(arm), 50, 1e-3f);
    EXPECT_EQ(listener.names.size(), 1u);
}

TEST_F(AnimatorTest, StateSpeedScalesClipTime) {
    auto c = std::make_shared<AnimatorController>("Fast");
    c->AddState("Run", Swing("Run", 1, true), 2);
    animator.SetController(c);
    world.Frame(0.2f);
    // At speed 2, a frame of 0.2 s advances the clip by 0.4 s.
    EXPECT_NEAR(XAngle(arm), 40, 1e-3f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.4f, 1e-5f);
}

TEST_F(AnimatorTest, PoseSetsEveryChildOfTheTargetNameOutsideOtherModels) {
    // A second look of the same body, hidden, and a bow carried by a model with its own animator.
    GameObject& jelly = world.CreateGameObject("JellySkin", &model.transform());
    GameObject& jellyArm = world.CreateGameObject("ArmL", &jelly.transform());
    // Hidden children are still bound and posed, so the second look already has the right pose
    // when it is shown.
    jelly.SetActive(false);
    GameObject& pet = world.CreateGameObject("Pet", &model.transform());
    // An animator on a child claims everything below it, even without a controller as here, so the
    // search for ArmL must not go into this branch.
    pet.AddComponent<Animator>();
    GameObject& petArm = world.CreateGameObject("ArmL", &pet.transform());
    animator.SetInteger("State", 0);
    world.Frame(0.25f);
    EXPECT_NEAR(XAngle(arm), 25, 1e-3f);
    EXPECT_NEAR(XAngle(jellyArm), 25, 1e-3f);
    EXPECT_EQ(petArm.transform().localRotation(), Quaternion::Identity());
}

TEST_F(AnimatorTest, BindingHappensOnceAndSurvivesDestroyedChildren) {
    // The first frame binds target names to the children present at that moment, here only the
    // original arm.
    world.Frame(0.1f);
    world.CreateGameObject("ArmL", &model.transform());  // added after binding: not animated until Rebind
    world.Destroy(arm);
    world.Frame(0.1f);
    world.Frame(0.1f);
    // The original arm is gone by now, so the name can only find the one added later.
    GameObject* late = world.Find("ArmL");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->transform().localRotation(), Quaternion::Identity());
    animator.Rebind();
    world.Frame(0.1f);
    // The clip has advanced through all four frames to 0.4 s, so rebinding refreshes the children
    // without restarting the clip.
    EXPECT_NEAR(XAngle(*late), 40, 1e-3f);
}

TEST_F(AnimatorTest, MissingChildIsReportedOnceAndSkipped) {
    engine::LogCapture log;
    // Keeps the expected message off the console. Echo is switched on again before the ASSERT
    // below, because a failed ASSERT leaves the test at once and the setting would stay off for
    // later tests.
    engine::Log::SetEcho(false);
    auto c = std::make_shared<AnimatorController>("Archer");
    c->AddState("Aim", Swing("Aim", 1, true, "Bow"));
    animator.SetController(c);
    world.Frame(0.1f);
    // A second frame with the same missing child, to show that the message is not repeated.
    world.Frame(0.1f);
    engine::Log::SetEcho(true);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(
        log.Entries()[0].text,
        "Animator on 'Archer': controller 'Archer' animates 'Bow', but the object has no child of that name");
}

TEST_F(AnimatorTest, EventsReachOnlyTheEnabledComponentsOfTheAnimatorsObject) {
    Listener& second = model.AddComponent<Listener>();
    Listener& off = model.AddComponent<Listener>();
    off.SetEnabled(false);
    Listener& child = body.AddComponent<Listener>();
    Listener& other = world.CreateGameObject("Other").AddComponent<Listener>();
    animator.SetInteger("State", 0);
    // Crosses the release at 0.4 s once, so an empty list means the component was passed over and
    // not that there was no event.
    world.Frame(0.5f);
    EXPECT_EQ(listener.names, (std::vector<std::string>{"ShootEvent"}));
    EXPECT_EQ(second.names, (std::vector<std::string>{"ShootEvent"}));
    EXPECT_TRUE(off.names.empty());
    EXPECT_TRUE(child.names.empty());
    EXPECT_TRUE(other.names.empty());
}

TEST(Animator, HandlerThatStopsTheAnimatorEndsTheStep) {
    struct Stopper : Component {
        int calls = 0;
        bool play = false;
        void OnAnimationEvent(const std::string&) override {
            ++calls;
            auto* a = GetComponent<Animator>();
            // Both branches act on the animator while it is still inside its step, in the middle
            // of delivering events.
            play ? a->Play("Stop2") : a->SetEnabled(false);
        }
    };
    for (bool play : {false, true}) {
        World w;
        GameObject& m = w.CreateGameObject("Leader");
        w.CreateGameObject("ArmL", &m.transform());
        Animator& a = m.AddComponent<Animator>();
        a.SetController(Crowd());
        a.SetInteger("State", 0);
        Stopper& stopper = m.AddComponent<Stopper>();
        stopper.play = play;
        // The releases lie at 0.4, 1.3 and 2.2 s. After the first one the handler has stopped or
        // replaced the clip, so the other two must be dropped.
        w.Frame(3.0f);  // crosses three releases
        EXPECT_EQ(stopper.calls, 1) << (play ? "played Stop2" : "disabled");
        EXPECT_EQ(a.CurrentStateName(), play ? "Stop2" : "Run");
        // When disabled, the clip stands at the event's time, 0.4 s, not at the end of the step.
        // After Play, the new clip stands at 0: the rest of the 3 s is not spent on it.
        EXPECT_EQ(a.NormalizedTime(), play ? 0 : 0.4f / 0.9f);
    }
}

TEST_F(AnimatorTest, SharedControllerKeepsEachAnimatorsOwnState) {
    GameObject& other = world.CreateGameObject("Archer2");
    GameObject& otherArm = world.CreateGameObject("ArmL", &other.transform());
    Animator& second = other.AddComponent<Animator>();
    second.SetController(animator.controller());
    second.SetInteger("State", 0);
    world.Frame(0.2f);
    second.SetInteger("State", 10);
    second.Play("Stop2");
    world.Frame(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(second.CurrentStateName(), "Stop2");
    EXPECT_EQ(animator.GetInteger("State"), 1);
    // The first animator stayed in Idle for both frames, 0.3 s in all, while the second restarted
    // with Stop2 and shows only the last 0.1 s.
    EXPECT_NEAR(XAngle(arm), 30, 1e-3f);
    EXPECT_NEAR(XAngle(otherArm), 10, 1e-3f);
}

TEST_F(AnimatorTest, IdsReachTheSameParametersAndStatesAsNames) {
    const int state = animator.ParameterId("State");
    animator.SetInteger(state, 10);
    EXPECT_EQ(animator.GetInteger("State"), 10);
    animator.Play(animator.StateId("Stop2"));
    EXPECT_EQ(animator.CurrentStateName(), "Stop2");
}

TEST_F(AnimatorTest, BadNamesAndIdsAreNamed) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    // Has no controller, which the third case relies on; the case after it tries to set one
    // without states and must be refused.
    Animator& bare = world.CreateGameObject("Bare").AddComponent<Animator>();
    // The index ranges follow from the Crowd controller, which has one parameter, so [0, 0], and
    // four states, so [0, 3].
    const std::vector<Case> cases = {
        {"parameter", [&] { animator.SetInteger("Stat", 0); },
         "Animator on 'Archer': no integer parameter 'Stat' in controller 'Crowd'"},
        {"state", [&] { animator.Play("Stop3"); },
         "Animator on 'Archer': no state 'Stop3' in controller 'Crowd'"},
        {"no controller", [&] { bare.GetInteger("State"); }, "Animator on 'Bare': no controller is set"},
        {"empty controller", [&] { bare.SetController(std::make_shared<AnimatorController>("Empty")); },
         "Animator on 'Bare': controller 'Empty' has no states"},
        {"parameter id", [&] { animator.SetInteger(1, 0); },
         "Animator parameter index 1 out of range [0, 0]"},
        {"state id", [&] { animator.Play(4); }, "Animator state index 4 out of range [0, 3]"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}

TEST_F(AnimatorTest, PoseWithAnUndeclaredTargetIsNamed) {
    auto c = std::make_shared<AnimatorController>("Broken");
    AnimationClip clip("Wave", 1, true);
    // The clip declares no targets, so index 0 is already out of range. Nothing checks this until
    // the pose runs, which is why the error is expected from Frame and not from SetController.
    clip.SetPose([](float, PoseTargets& pose) { pose.SetLocalPosition(0, {}); });
    c->AddState("Wave", clip);
    animator.SetController(c);
    try {
        world.Frame(0.1f);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "clip 'Wave': the pose sets target 0, but the clip declares 0 targets");
    }
}

// The state changes every 0.2 s while the release lies at 0.4 s. If each switch restarts the clip,
// the release is never reached and the count is 0; if the time is kept, 9 s of play give the same
// ten releases as an undisturbed loop.
TEST(Animator, KeepTimeTransitionsKeepTheRhythmOfASharedClip) {
    // A crowd that starts and stops every few frames must keep shooting on its beat.
    for (bool keepTime : {false, true}) {
        auto c = std::make_shared<AnimatorController>("Crowd");
        c->AddParameter("State", 1);
        AnimationClip shoot = Swing("Shoot", 0.9f, true);
        shoot.AddEvent(0.4f, "ShootEvent");
        c->AddState("Idle", shoot);
        c->AddState("Run", shoot);
        c->AddTransition("Idle", "Run", "State", AnimatorCondition::Equals, 0, keepTime);
        c->AddTransition("Run", "Idle", "State", AnimatorCondition::Equals, 1, keepTime);
        World w;
        GameObject& m = w.CreateGameObject("Leader");
        w.CreateGameObject("ArmL", &m.transform());
        Animator& a = m.AddComponent<Animator>();
        Listener& l = m.AddComponent<Listener>();
        a.SetController(c);
        for (int frame = 0; frame < 9 * 30; ++frame) {
            // Six frames of 0, then six of 1, and so on. The very first frame already leaves Idle,
            // since the parameter's default is 1.
            a.SetInteger("State", (frame / 6) % 2);  // switches every 0.2 s
            w.Frame(1.0f / 30);
        }
        EXPECT_EQ(l.names.size(), keepTime ? 10u : 0u) << (keepTime ? "kept" : "restarted") << " at every switch";
    }
}
