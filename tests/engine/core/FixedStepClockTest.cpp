/*
 * Feeds frame times to a clock and counts the fixed steps it hands back, first frame by frame and
 * then over ten seconds. A new clock is used for each case because time left over from one frame
 * is carried into the next.
 */
#include "engine/core/FixedStepClock.h"

#include <gtest/gtest.h>

#include <vector>

using engine::FixedStepClock;

TEST(FixedStepClock, GivesTheStepsRealTimeAsksForCarriesTheRestAndBoundsAStall) {
    struct Case {
        const char* what;
        double frameSeconds;
        int frames;
        std::vector<int> steps;  // per frame
    };
    // A step is 1/60 second. At 144 frames/s each frame adds 0.417 of a step: 0.417, 0.833, 1.25
    // gives one and keeps 0.25, then 0.667, then 1.083 gives one.
    const Case cases[] = {
        {"60 frames/s", 1.0 / 60, 3, {1, 1, 1}},
        {"30 frames/s", 1.0 / 30, 3, {2, 2, 2}},
        {"144 frames/s: most frames between two steps", 1.0 / 144, 6, {0, 0, 1, 0, 1, 0}},
        {"a stall of two seconds runs the bound, not 120 steps", 2.0, 2, {12, 12}},
        {"a clock that went backwards", -1.0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        FixedStepClock clock;
        std::vector<int> steps;
        for (int i = 0; i < c.frames; ++i) steps.push_back(clock.StepsFor(c.frameSeconds));
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST(FixedStepClock, KeepsTheGameAtRealTimeOverManyFrames) {
    for (double rate : {24.0, 30.0, 59.94, 144.0}) {
        FixedStepClock clock;
        int steps = 0;
        for (int i = 0; i < static_cast<int>(rate * 10); ++i) steps += clock.StepsFor(1.0 / rate);
        // The clock may lag by the part of a step it still holds, hence a tolerance of one step.
        EXPECT_NEAR(steps * clock.step(), static_cast<int>(rate * 10) / rate, clock.step()) << rate;
    }
}
