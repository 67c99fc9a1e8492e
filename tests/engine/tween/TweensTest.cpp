/*
 * Steps tweens by hand and checks what they write, which callbacks they call and when they stop. A
 * test asks the world's tween list for a tween, shapes it through the returned handle, then moves
 * time on with Step, which updates the list directly with equal scaled and unscaled times. Where
 * the world's own frame matters, for time scale or for destroying a target, the tests call its
 * Frame instead. Setters and callbacks capture local variables by reference, so those locals have
 * to live as long as the tween can still call them.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "tests/support/Expect.h"

using engine::Ease;
using engine::LoopType;
using engine::Quaternion;
using engine::Transform;
using engine::TweenHandle;
using engine::Tweens;
using engine::Vector3;

using test_support::ExpectExactly;
using test_support::ExpectNear;
using test_support::ExpectThrowsWith;

namespace {

// Allowance for positions read in the middle of a tween. End values are compared exactly instead,
// since a finished tween has to write the end value itself and not a rounded result.
constexpr float NEAR = 1e-5f;

// GoogleTest builds a new fixture for each test, so every test starts with its own world and
// counts no tweens left over from another one.
class TweensTest : public ::testing::Test {
protected:
    // The object belongs to the world and has no parent. Several may share the default name, as
    // happens in tests that make one per case.
    Transform& NewTransform(const char* name = "target") { return world.CreateGameObject(name).transform(); }
    // Both clocks move by dt, `frames` times.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
    }

    engine::World world;
    // Has to stay below the world: members are initialised in the order they are declared, and
    // this reference is taken from it.
    Tweens& tweens = world.tweens();
};

// Each kind runs for 1 s in steps of 0.25 s. A quarter is exact in binary, so the fourth step
// reaches 1 without rounding and the third is surely short of it.
TEST_F(TweensTest, EveryKindLandsExactlyOnItsEndValueAtItsDuration) {
    // Captured by reference in the Rotate case, for both the target and the check, so both use the
    // very same four components.
    const Quaternion turned = Quaternion::AngleAxis(70, Vector3(1, 2, 3));
    struct Case {
        const char* name;
        // The float is a place for the Float case to write to; the kinds that move a transform
        // ignore it.
        std::function<TweenHandle(Tweens&, Transform&, float&)> make;
        std::function<void(const Transform&, float)> check;
    };
    const Case cases[] = {
        {"Move",
         [](Tweens& t, Transform& x, float&) {
             return t.Move(x, {0.1f, -7.3f, 2.9f}, 1);
         },
         [](const Transform& x, float) {
             ExpectExactly(x.position(), {0.1f, -7.3f, 2.9f});
         }},
        {"LocalMove",
         [](Tweens& t, Transform& x, float&) {
             return t.LocalMove(x, {3.3f, 0.7f, -1.1f}, 1);
         },
         [](const Transform& x, float) {
             ExpectExactly(x.localPosition(), {3.3f, 0.7f, -1.1f});
         }},
        {"MovePath",
         [](Tweens& t, Transform& x, float&) {
             return t.MovePath(x, {{1.3f, 0, 0}, {1.3f, 2.1f, 0.7f}}, 1);
         },
         [](const Transform& x, float) {
             ExpectExactly(x.position(), {1.3f, 2.1f, 0.7f});
         }},
        {"Scale",
         [](Tweens& t, Transform& x, float&) {
             return t.Scale(x, {0.3f, 1.7f, 2.2f}, 1);
         },
         [](const Transform& x, float) {
             ExpectExactly(x.localScale(), {0.3f, 1.7f, 2.2f});
         }},
        {"Rotate", [&](Tweens& t, Transform& x, float&) { return t.Rotate(x, turned, 1); },
         [&](const Transform& x, float) {
             // Compared component by component, which is stricter than comparing rotations: a
             // quaternion and its negation turn an object alike but would fail here.
             Quaternion r = x.rotation();
             EXPECT_EQ(r.x, turned.x);
             EXPECT_EQ(r.y, turned.y);
             EXPECT_EQ(r.z, turned.z);
             EXPECT_EQ(r.w, turned.w);
         }},
        {"Float",
         [](Tweens& t, Transform&, float& v) { return t.Float(0.2f, 0.7f, 1, [&v](float f) { v = f; }); },
         [](const Transform&, float v) { EXPECT_EQ(v, 0.7f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& x = NewTransform();
        // Starts away from every end value, so that a result computed as start plus difference
        // could show its rounding error.
        x.SetLocalPosition({5, 5, 5});
        // The Float setter and the completion callback refer to these two locals. The tween
        // completes before the iteration ends, so neither is called once they are gone.
        float value = 0;
        int completions = 0;
        TweenHandle tween = c.make(tweens, x, value);
        tween->OnComplete([&] { ++completions; });
        Step(0.25f, 3);
        EXPECT_TRUE(tween->IsActive());
        EXPECT_EQ(completions, 0);
        Step(0.25f);
        c.check(x, value);
        EXPECT_TRUE(tween->IsComplete());
        EXPECT_FALSE(tween->IsActive());
        EXPECT_EQ(completions, 1);
        // One step past the end: a completed tween must not report its completion again.
        Step(0.25f);
        EXPECT_EQ(completions, 1);
    }
    // Tweens that have completed leave the list, though the handles to them could still be asked
    // for their state.
    EXPECT_EQ(tweens.Count(), 0);
}

// After 1 s of 2 both tweens are half way. OutQuad gives 1 - (1 - 0.5)^2 = 0.75 there, and Linear
// gives 0.5.
TEST_F(TweensTest, DefaultEaseIsOutQuadAndOthersCanBeChosen) {
    float eased = 0, linear = 0;
    TweenHandle byDefault = tweens.Float(0, 1, 2, [&](float v) { eased = v; });
    tweens.Float(0, 1, 2, [&](float v) { linear = v; })->SetEase(Ease::Linear);
    EXPECT_EQ(byDefault->ease(), Ease::OutQuad);
    Step(1);
    EXPECT_FLOAT_EQ(eased, 0.75f);
    EXPECT_FLOAT_EQ(linear, 0.5f);
}

// Reading the start value when the tween is made would give (5, 0, 0) at the end. Reading it when
// the delay is over starts from (0, 4, 0), and half way to (10, 0, 0) is (5, 2, 0).
TEST_F(TweensTest, StartValueIsTakenWhenTheDelayEnds) {
    Transform& x = NewTransform();
    tweens.Move(x, {10, 0, 0}, 1)->SetDelay(1).SetEase(Ease::Linear);
    Step(0.5f);
    ExpectExactly(x.position(), {0, 0, 0});  // waiting, untouched
    x.SetPosition({0, 4, 0});                // moved meanwhile: the tween starts from here
    // Uses up the delay of 1 s exactly. No time is left over for the move, so the position is
    // still the start value.
    Step(0.5f);
    ExpectExactly(x.position(), {0, 4, 0});
    Step(0.5f);
    ExpectNear(x.position(), {5, 2, 0}, NEAR);
}

TEST_F(TweensTest, PathRunsStraightSegmentsAtConstantSpeed) {
    // Segments of 3, 4 and 5 units from the start (0, 0, 0): one unit per second.
    Transform& x = NewTransform();
    tweens.MovePath(x, {{3, 0, 0}, {3, 4, 0}, {3, 4, -5}}, 12)->SetEase(Ease::Linear);
    struct Sample {
        float time;
        Vector3 position;
    };
    // At 5 s the object has done the 3 units of the first segment and 2 of the second, hence (3,
    // 2, 0). The samples at 3, 7 and 12 s fall on the points themselves, where one segment hands
    // over to the next.
    const Sample samples[] = {{1.5f, {1.5f, 0, 0}}, {3, {3, 0, 0}},        {5, {3, 2, 0}},
                              {7, {3, 4, 0}},       {9.5f, {3, 4, -2.5f}}, {12, {3, 4, -5}}};
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        // Steps by the difference, so the time gathered by the tween equals the sample's time.
        Step(s.time - now);
        now = s.time;
        ExpectNear(x.position(), s.position, NEAR);
    }
}

TEST_F(TweensTest, PathEaseShapesTheWholePath) {
    Transform& x = NewTransform();
    tweens.MovePath(x, {{3, 0, 0}, {3, 4, 0}, {3, 4, -5}}, 12);
    Step(6);  // OutQuad: three quarters of the 12 units
    // That makes 9 units: 3 and 4 for the first two segments, which leaves 2 of the last one, so z
    // is -2. The ease is applied once to the whole length and not again within each segment.
    ExpectNear(x.position(), {3, 4, -2}, NEAR);
}

// Index 0 is the position the path starts from and index i + 1 is the given point i. The paths are
// 12 units long and take 12 s, so with steps of 1 s the frame number is also the distance covered
// in the first loop.
TEST_F(TweensTest, WaypointsAreReportedInOrderStartingWithZero) {
    const std::vector<Vector3> corner = {{3, 0, 0}, {3, 4, 0}, {3, 4, -5}};  // marks at 0, 3, 7 and 12
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        int loops;
        LoopType type;
        std::vector<std::pair<int, int>> expected;  // (frame, waypoint)
    };
    // In the yoyo case the second loop runs back from frame 12. Point 2 lies 5 units before the
    // end and comes at 17, point 1 lies 9 before it and comes at 21, and the start comes at 24.
    const Case cases[] = {
        {"one pass", corner, 1, LoopType::Restart, {{1, 0}, {3, 1}, {7, 2}, {12, 3}}},
        // A repeated point is a segment of length 0: both indices come in the same frame.
        {"repeated point",
         {{3, 0, 0}, {3, 0, 0}, {3, 9, 0}},
         1,
         LoopType::Restart,
         {{1, 0}, {3, 1}, {3, 2}, {12, 3}}},
        // The second loop starts over from point 0 in the frame that ends the first.
        {"restart",
         corner,
         2,
         LoopType::Restart,
         {{1, 0}, {3, 1}, {7, 2}, {12, 3}, {12, 0}, {15, 1}, {19, 2}, {24, 3}}},
        // Backwards the points come in reverse; the end point is not reported twice at the turn.
        {"yoyo", corner, 2, LoopType::Yoyo, {{1, 0}, {3, 1}, {7, 2}, {12, 3}, {17, 2}, {21, 1}, {24, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& x = NewTransform();
        std::vector<std::pair<int, int>> seen;
        // Captured by reference, so a waypoint is stored with the number of the step that is
        // running. The loop below sets it before each Step; a waypoint reported already when the
        // tween is made would show up as frame 0.
        int frame = 0;
        tweens.MovePath(x, c.points, 12)
            ->SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnWaypoint([&](int i) { seen.emplace_back(frame, i); });
        for (frame = 1; frame <= 12 * c.loops; ++frame) Step(1);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(TweensTest, EndlessYoyoGoesBackAndForthForever) {
    float value = -1;
    TweenHandle swing = tweens.Float(0, 10, 1, [&](float v) { value = v; });
    swing->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    int completions = 0;
    swing->OnComplete([&] { ++completions; });
    struct Sample {
        float time, value;
    };
    // Odd seconds end a forward loop and even ones a backward loop. At 3.75 s the fourth loop, a
    // backward one, is three quarters done, so 10 has fallen to 2.5.
    const Sample samples[] = {{0.25f, 2.5f}, {1, 10}, {1.5f, 5}, {2, 0}, {2.25f, 2.5f}, {3.75f, 2.5f}};
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        Step(s.time - now);
        now = s.time;
        EXPECT_NEAR(value, s.value, 1e-5f);
    }
    // Long after, still swinging at the same phase: 1000.25 s is a quarter into a forward loop.
    Step(0.25f, 3986);
    // The tolerance is wider here. Near 1000 neighbouring floats lie about 6e-5 apart, and over a
    // range of 10 that alone can amount to about 6e-4.
    EXPECT_NEAR(value, 2.5f, 1e-3f);
    EXPECT_TRUE(swing->IsActive());
    EXPECT_EQ(completions, 0);
}

// At an inner loop boundary a restarting tween already shows the start of the next loop, but at
// the very end it has to stay on its end value. A yoyo with an even number of loops ends where it
// began.
TEST_F(TweensTest, FiniteLoopsEndWhereTheirLastLoopEnds) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> valuesEachHalfSecond;
    };
    const Case cases[] = {
        {"restart", 2, LoopType::Restart, {5, 0, 5, 10}},  // 0 at 1 s: the second loop begins
        {"yoyo", 2, LoopType::Yoyo, {5, 10, 5, 0}},
        {"yoyo three", 3, LoopType::Yoyo, {5, 10, 5, 0, 5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        int completions = 0;
        TweenHandle tween = tweens.Float(0, 10, 1, [&](float v) { value = v; });
        tween->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        for (size_t i = 0; i < c.valuesEachHalfSecond.size(); ++i) {
            Step(0.5f);
            EXPECT_NEAR(value, c.valuesEachHalfSecond[i], 1e-5f) << "at " << 0.5f * (i + 1) << " s";
        }
        EXPECT_TRUE(tween->IsComplete());
        // Completion belongs to the tween as a whole and is not repeated for each loop.
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweensTest, OneLongStepStillEndsExactly) {
    float value = -1;
    int completions = 0;
    // 4 loops of 0.1 s: the loop arithmetic alone would stop a hair short of the end.
    tweens.Float(0, 10, 0.1f, [&](float v) { value = v; })->SetEase(Ease::Linear).SetLoops(4).OnComplete([&] {
        ++completions;
    });
    // Far more than the 0.4 s needed. Loops skipped within one step must not lead to further
    // completions, and the time left over must not carry the value past the end.
    Step(5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
}

// A duration of 0 is accepted for tweens and for plain delays. Making one calls nothing, and the
// first step of whatever length finishes it.
TEST_F(TweensTest, ZeroDurationJumpsToTheEndAtTheFirstStep) {
    float value = -1;
    bool done = false;
    tweens.Float(0, 3, 0, [&](float v) { value = v; });
    tweens.Delay(0, [&] { done = true; });
    EXPECT_EQ(value, -1.0f);  // nothing happens before the first step
    Step(0.016f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweensTest, DelayCallsBackAfterItsTime) {
    int calls = 0;
    tweens.Delay(1, [&] { ++calls; });
    Step(0.5f);
    EXPECT_EQ(calls, 0);
    Step(0.5f);
    EXPECT_EQ(calls, 1);
}

// World::Frame drives the tweens here, since it is what applies the time scale. The unscaled tween
// gets 0.5 + 0.25 s while the scaled one stands still, then reaches its end in the third frame.
TEST_F(TweensTest, TimeScaleZeroPausesScaledTweensButNotUnscaledOnes) {
    float scaled = -1, unscaled = -1;
    tweens.Float(0, 1, 1, [&](float v) { scaled = v; })->SetEase(Ease::Linear);
    tweens.Float(0, 1, 1, [&](float v) { unscaled = v; })->SetEase(Ease::Linear).SetUnscaled();
    world.time().timeScale = 0;
    world.Frame(0.5f);
    world.Frame(0.25f);
    // It is 0 and no longer -1: a step of no length still starts the tween and writes its start
    // value.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    world.time().timeScale = 1;
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_EQ(unscaled, 1.0f);
}

// Kill(false) leaves the value where it is, while Kill(true) first brings it to the end of the
// current loop and reports completion. A tween without an end can be completed only in this sense.
TEST_F(TweensTest, KillStopsWithOrWithoutCompleting) {
    struct Case {
        const char* name;
        int loops;
        float stepBeforeKill;
        bool complete;
        float expectedValue;
        bool expectComplete;
    };
    const Case cases[] = {
        {"stop", 1, 0.5f, false, 5, false},
        {"complete", 1, 0.5f, true, 10, true},
        {"complete while delayed", 1, 0, true, 10, true},
        // An endless yoyo in its backward loop ends that loop: at its start value.
        {"complete endless", -1, 1.5f, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        int completions = 0, updates = 0;
        TweenHandle tween = tweens.Float(0, 10, 1, [&](float v) { value = v; });
        tween->SetEase(Ease::Linear).SetLoops(c.loops, LoopType::Yoyo);
        tween->OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
        // A step of 0 marks the delayed case: the tween gets a delay of 5 s and is killed before
        // any step, so it has not written a value yet.
        if (c.stepBeforeKill > 0)
            Step(c.stepBeforeKill);
        else
            tween->SetDelay(5);
        float before = value;
        tween->Kill(c.complete);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_EQ(tween->IsComplete(), c.expectComplete);
        EXPECT_EQ(completions, c.expectComplete ? 1 : 0);
        // A plain stop is compared with the value just before the kill; the expected value in the
        // table counts only for completing.
        EXPECT_NEAR(value, c.complete ? c.expectedValue : before, 1e-5f);
        // Read after the kill, so it does not matter here whether completing calls OnUpdate once
        // more. From then on no step may add a call.
        int updatesAtKill = updates;
        Step(1);
        EXPECT_EQ(updates, updatesAtKill);
        tween->Kill(true);  // already stopped: nothing more happens
        EXPECT_EQ(completions, c.expectComplete ? 1 : 0);
    }
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweensTest, DestroyedTargetStopsQuietly) {
    auto& go = world.CreateGameObject("x");
    int updates = 0, completions = 0;
    TweenHandle tween = tweens.Move(go.transform(), {1, 0, 0}, 1);
    tween->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    world.Destroy(go);
    world.Frame(0.016f);  // the object goes at the end of this frame
    // Read after the frame, because the target still exists during it and the tween may move it
    // one last time.
    int updatesBefore = updates;
    EXPECT_FALSE(tween->IsActive());
    world.Frame(2);
    // Asking for completion comes too late once the target is gone: there is nothing left to move,
    // so no callback follows.
    tween->Kill(true);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweensTest, FloatBoundToALifeStopsWithIt) {
    auto owner = std::make_shared<int>(0);
    int setterCalls = 0;
    bool done = false;
    TweenHandle tween = tweens.Float(
        0, 1, 1, [&](float) { ++setterCalls; }, owner);
    tween->OnComplete([&] { done = true; });
    Step(0.5f);
    // Destroys the int, provided the tween only watches it. A tween that kept the owner alive
    // would run on and call the setter again in the next step.
    owner.reset();
    Step(1);
    EXPECT_EQ(setterCalls, 1);
    EXPECT_FALSE(done);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweensTest, CallbacksMayMakeAndKillTweensDuringTheStep) {
    float later = -1, victim = -1;
    // Still empty when the first tween captures it by reference; it is filled before the first
    // step, which is when the callback uses it.
    TweenHandle second;
    // The first tween kills the one after it and, on completing, starts a new one.
    tweens.Float(0, 1, 0.5f, [](float) {})->OnUpdate([&] { second->Kill(); }).OnComplete([&] {
        tweens.Float(0, 1, 1, [&](float v) { later = v; })->SetEase(Ease::Linear);
    });
    // Has to be made after the first tween, because tweens take their turns in the order they were
    // made and this one must be killed before its own.
    second = tweens.Float(0, 1, 1, [&](float v) { victim = v; });
    Step(0.5f);
    EXPECT_EQ(victim, -1.0f);  // killed before its turn
    EXPECT_EQ(later, -1.0f);   // made during the step: first moves in the next one
    // The completed and the killed tween are both gone from the list, and only the new one
    // remains.
    EXPECT_EQ(tweens.Count(), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(later, 0.5f);
}

// One delay stands alone and one is part of a sequence, so clearing has to reach the tweens inside
// sequences too. The step of 2 s would complete both if either were still running.
TEST_F(TweensTest, ClearKillsEverythingWithoutCompleting) {
    int completions = 0;
    TweenHandle a = tweens.Delay(1, [&] { ++completions; });
    engine::SequenceHandle s = tweens.Sequence();
    TweenHandle inner = tweens.Delay(1, [&] { ++completions; });
    s->Append(inner);
    tweens.Clear();
    Step(2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(s->IsActive());
    EXPECT_FALSE(inner->IsActive());
}

// Each message starts with the call that refused its argument, and only that first part is
// compared. Zero loops are refused, while -1 is a valid count and means endless.
TEST_F(TweensTest, BadArgumentsAreNamed) {
    Transform& x = NewTransform();
    ExpectThrowsWith([&] { tweens.Move(x, {}, -1); }, "Tweens::Move: the duration must be");
    ExpectThrowsWith([&] { tweens.Float(0, 1, 1, nullptr); }, "Tweens::Float: the setter is empty");
    ExpectThrowsWith([&] { tweens.MovePath(x, {}, 1); },
                     "Tweens::MovePath: the path needs at least one point");
    ExpectThrowsWith([&] { tweens.Delay(1, [] {})->SetLoops(0); }, "SetLoops: loops must be -1");
    ExpectThrowsWith([&] { tweens.Delay(1, [] {})->SetDelay(-2); }, "SetDelay: the delay must be");
    ExpectThrowsWith([&] { tweens.Update(-0.1f, 0); }, "Tweens::Update: frame times must be >= 0");
}

}  // namespace
