/*
 * Tests sequences, which place tweens, pauses and callbacks on one timeline and run them as a
 * single tween. A test builds the sequence first, then moves time on in chosen steps and compares
 * the target's transform with values worked out by hand. Building has to be finished before the
 * first update, since a started sequence refuses more parts. Further tests cover loops, delays,
 * killing, a target destroyed midway and the reasons given for misuse.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/world/World.h"
#include "tests/support/Expect.h"

using engine::Ease;
using engine::LoopType;
using engine::SequenceHandle;
using engine::Transform;
using engine::TweenHandle;
using engine::Vector3;

using test_support::ExpectNear;

namespace {

constexpr float NEAR = 1e-5f;

class SequenceTest : public ::testing::Test {
protected:
    void Step(float dt, int frames = 1) {
        // Steps the tweens directly with a chosen dt; tests that need timeScale or a destroyed
        // object run world.Frame instead.
        for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
    }

    // The two references below point into world, so it has to be declared before them.
    engine::World world;
    engine::Tweens& tweens = world.tweens();
    Transform& x = world.CreateGameObject("target").transform();
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackFollowTheTimeline) {
    std::vector<float> calledAt;
    float now = 0;
    SequenceHandle s = tweens.Sequence();
    s->Append(tweens.Move(x, {1, 0, 0}, 1))
        .Join(tweens.Scale(x, {2, 2, 2}, 1))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calledAt.push_back(now); })
        .Append(tweens.Move(x, {1, 1, 0}, 1));
    // The move and the joined scale share the first second, the pause adds 0.5, the callback takes
    // no time and the last move adds 1.
    EXPECT_FLOAT_EQ(s->Duration(), 2.5f);
    EXPECT_EQ(tweens.Count(), 1);  // only the sequence runs on its own

    struct Sample {
        float time;
        Vector3 position, scale;
    };
    // The default ease gives 0.75 at half time, as OutQuad does, so the scale on its way from 1 to
    // 2 stands at 1.75. The last move starts at 1.5, so time 2 is its half and y is 0.75.
    const Sample samples[] = {
        {0.5f, {0.75f, 0, 0}, {1.75f, 1.75f, 1.75f}},  // both at once, default ease
        {1.25f, {1, 0, 0}, {2, 2, 2}},                 // the pause
        // The last move starts from where the first one left the target.
        {2, {1, 0.75f, 0}, {2, 2, 2}},
        {2.5f, {1, 1, 0}, {2, 2, 2}},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.time);
        while (now < sample.time) {
            // The clock moves before the step, so a callback records the time at the end of its
            // frame. Steps of 0.25 add up without rounding, so now meets the sample times exactly.
            now += 0.25f;
            Step(0.25f);
        }
        ExpectNear(x.position(), sample.position, NEAR);
        ExpectNear(x.localScale(), sample.scale, NEAR);
    }
    EXPECT_EQ(calledAt, std::vector<float>{1.5f});
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(SequenceTest, EndlessYoyoPlaysBackwardsEverySecondPassOnUnscaledTime) {
    // The tutorial hand: right, then left, forever back and forth, while the game is frozen.
    SequenceHandle s = tweens.Sequence();
    s->Append(tweens.Move(x, {2, 0, 0}, 1)->SetEase(Ease::Linear))
        .Append(tweens.Move(x, {-2, 0, 0}, 1)->SetEase(Ease::Linear));
    s->SetLoops(-1, LoopType::Yoyo).SetUnscaled();
    // With the game's time frozen, only the unscaled clock can move the target.
    world.time().timeScale = 0;
    struct Sample {
        float time, x;
    };
    // One pass takes 2 seconds. At 2.5 the second pass has gone back to time 1.5, halfway between
    // 2 and -2, so x is 0; at 3.5 it is back at time 0.5, so x is 1. The third pass runs forward
    // again from 4 and ends with -2 at 6.
    const Sample samples[] = {{0.5f, 1}, {1, 2}, {1.5f, 0}, {2, -2}, {2.5f, 0},
                              {3.5f, 1}, {4, 0}, {4.5f, 1}, {6, -2}, {6.5f, 0}};
    // One frame from each sample to the next, so that some frames hand over between the two moves.
    float now = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.time);
        world.Frame(sample.time - now);
        now = sample.time;
        EXPECT_NEAR(x.position().x, sample.x, 1e-5f);
    }
    // Endless loops do not complete by themselves, so Kill has to end the sequence.
    EXPECT_TRUE(s->IsActive());
    s->Kill();
    world.Frame(0.5f);
    EXPECT_NEAR(x.position().x, 0, 1e-5f);  // stopped where it was
}

TEST_F(SequenceTest, RestartLoopsReplayCallbacksAndKeepTheFirstStartValues) {
    int calls = 0;
    SequenceHandle s = tweens.Sequence();
    s->AppendCallback([&] { ++calls; }).Append(tweens.Move(x, {4, 0, 0}, 1)->SetEase(Ease::Linear));
    s->SetLoops(3);
    Step(0.5f);
    EXPECT_EQ(calls, 1);
    // This ends at 1.5, halfway through the second loop, so x is 2 on the way from 0 to 4. A move
    // that started from where it stood would have nowhere to go and give 4.
    Step(1);  // into the second loop: back to the first start, not from where it stands
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(x.position().x, 2, 1e-5f);
    // Far more than the 1.5 seconds left: the third callback still runs just once and x lands
    // exactly on 4.
    Step(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(x.position().x, 4.0f);
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(SequenceTest, DelaysInsideAndOfTheSequenceAddUp) {
    SequenceHandle s = tweens.Sequence();
    s->Append(tweens.Move(x, {1, 0, 0}, 1)->SetDelay(0.5f).SetEase(Ease::Linear));
    s->SetDelay(1);
    // The delay of the tween inside counts, 0.5 + 1, but the delay of the sequence itself does
    // not.
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
    // The sequence waits 1 second and the tween another 0.5, so the move only begins here; half a
    // second later it is halfway.
    Step(1.5f);
    ExpectNear(x.position(), {0, 0, 0}, NEAR);
    Step(0.5f);
    ExpectNear(x.position(), {0.5f, 0, 0}, NEAR);
}

TEST_F(SequenceTest, KillCompletesOrStopsEverythingInside) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        // Both rounds use the same target, so it goes back to the origin first.
        x.SetPosition({0, 0, 0});
        int callbacks = 0, completions = 0;
        TweenHandle move = tweens.Move(x, {3, 0, 0}, 1);
        SequenceHandle s = tweens.Sequence();
        s->Append(move).AppendCallback([&] { ++callbacks; });
        s->OnComplete([&] { ++completions; });
        Step(0.5f);
        // Without complete, x stays partway and nothing more is called. With it, the move jumps to
        // its end at 3, and the callback and the completion each run once.
        s->Kill(complete);
        EXPECT_FALSE(s->IsActive());
        EXPECT_FALSE(move->IsActive());
        EXPECT_EQ(callbacks, complete ? 1 : 0);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(x.position().x == 3.0f, complete);
    }
}

TEST_F(SequenceTest, DestroyedTargetInsideStopsQuietlyWhileTheSequenceGoesOn) {
    auto& doomed = world.CreateGameObject("doomed");
    bool reached = false;
    int doomedUpdates = 0;
    SequenceHandle s = tweens.Sequence();
    TweenHandle move = tweens.Move(doomed.transform(), {1, 0, 0}, 1);
    move->OnUpdate([&] { ++doomedUpdates; });
    s->Append(move).AppendCallback([&] { reached = true; });
    world.Destroy(doomed);
    world.Frame(0.25f);
    // Counted after the first frame, so an update during that frame is allowed; from then on there
    // must be none.
    int updatesBefore = doomedUpdates;
    // Together with the first frame this makes 1.25 seconds, past the 1 second the move takes up,
    // so the callback is due.
    world.Frame(1);
    EXPECT_EQ(doomedUpdates, updatesBefore);
    EXPECT_FALSE(move->IsActive());
    EXPECT_TRUE(reached);
}

TEST_F(SequenceTest, MisuseIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string words;
    };
    SequenceHandle running = tweens.Sequence();
    running->AppendInterval(1);
    TweenHandle ran = tweens.Delay(5, [] {});
    // This starts running and ran, and the 5 second delay is still going afterwards. The sequences
    // below are made later, so they have not started and fail for their own reasons.
    Step(0.1f);
    SequenceHandle outer = tweens.Sequence();
    SequenceHandle inner = tweens.Sequence();
    // With inner inside outer, appending outer to inner would close a circle.
    outer->Append(inner);
    TweenHandle taken = tweens.Delay(1, [] {});
    outer->Append(taken);
    const Case cases[] = {
        {"started", [&] { running->Append(tweens.Delay(1, [] {})); },
         "Sequence::Append: the sequence has already started"},
        {"empty", [&] { outer->Join(nullptr); }, "Sequence::Join: the tween is empty"},
        {"twice", [&] { inner->Append(taken); }, "Sequence::Append: the tween is already in a sequence"},
        {"cycle", [&] { inner->Append(outer); }, "Sequence::Append: a sequence cannot contain itself"},
        {"ran", [&] { outer->Append(ran); }, "Sequence::Append: the tween has already run"},
        {"endless",
         [&] {
             TweenHandle endless = tweens.Delay(1, [] {});
             endless->SetLoops(-1);
             outer->Append(endless);
         },
         "Sequence::Append: an endless tween cannot be part of a sequence"},
        {"endless in", [&] { taken->SetLoops(-1); },
         "Tween::SetLoops: a tween in a sequence cannot loop endlessly"},
        {"negative pause", [&] { outer->AppendInterval(-1); },
         "Sequence::AppendInterval: the interval must be"},
        {"no callback", [&] { outer->AppendCallback(nullptr); },
         "Sequence::AppendCallback: the callback is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            // ADD_FAILURE notes the failure and lets the loop go on, where FAIL would leave the
            // test and skip the other cases.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

}  // namespace
