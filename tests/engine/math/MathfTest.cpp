/*
 * Checks the scalar math helpers, mostly through a table of calls with hand-worked results.
 * Comparison and smoothing have tests of their own, since the first depends on the size of its
 * inputs and the second carries state from call to call. Angles are in degrees, and the angle
 * helpers go the short way round.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

TEST(Mathf, ScalarHelpers) {
    struct Case {
        const char* what;
        float actual, expected;
    };
    // Some results worked out: SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    // PingPong(4, 3) has gone 1 past the top and is back at 2. LerpAngle from 350 to 10 covers
    // half of +20 and gives 360, so its result is not wrapped to 0.
    const Case cases[] = {
        {"Lerp clamps t above 1", Mathf::Lerp(2, 4, 1.5f), 4},
        {"Lerp clamps t below 0", Mathf::Lerp(2, 4, -1), 2},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Mathf::InverseLerp(2, 4, 3.5f), 0.75f},
        {"InverseLerp clamps", Mathf::InverseLerp(2, 4, 9), 1},
        {"InverseLerp of an empty range", Mathf::InverseLerp(3, 3, 3), 0},
        {"MoveTowards steps", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards steps down", Mathf::MoveTowards(0, -10, 3), -3},
        {"MoveTowards stops at target", Mathf::MoveTowards(9, 10, 3), 10},
        {"Repeat", Mathf::Repeat(7.5f, 3), 1.5f},
        {"Repeat of a negative value", Mathf::Repeat(-1, 3), 2},
        {"PingPong rising", Mathf::PingPong(1, 3), 1},
        {"PingPong falling", Mathf::PingPong(4, 3), 2},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"Sign of negative zero", Mathf::Sign(-0.0f), 1},
        {"Sign of negative", Mathf::Sign(-0.1f), -1},
        {"SmoothStep midpoint", Mathf::SmoothStep(10, 20, 0.5f), 15},
        {"SmoothStep slow start", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
        {"SmoothStep clamps", Mathf::SmoothStep(10, 20, 2), 20},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards across 0", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle of a half turn", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle of several turns", Mathf::DeltaAngle(0, 725), 5},
        {"LerpAngle the short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"MoveTowardsAngle the short way", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"Clamp", Mathf::Clamp(5.0f, 0.0f, 2.0f), 2},
        {"Clamp01", Mathf::Clamp01(-3), 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
    // Kept out of the table, whose fields are floats, so that Clamp is also called with ints.
    EXPECT_EQ(Mathf::Clamp(-5, 0, 2), 0);
}

TEST(Mathf, ApproximatelyIsRelativeForLargeValuesAndAbsoluteNearZero) {
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Mathf::Approximately(0, 9e-6f));
    EXPECT_FALSE(Mathf::Approximately(0, 2e-5f));
    // At a million, 0.5 is a relative difference of 5e-7 and passes, while the 2 below is 2e-6 and
    // fails.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2));
}

TEST(Mathf, SmoothDampApproachesWithoutOvershootAndHonoursTheSpeedLimit) {
    float value = 0, velocity = 0;
    for (int frame = 0; frame < 200; ++frame) {
        float previous = value;
        // velocity is updated by the call and must be handed back on the next frame.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        ASSERT_GE(value, previous) << "frame " << frame;
    }
    EXPECT_NEAR(value, 10, 1e-2f);

    // A new run needs its velocity cleared, or it would start with what the last one left over.
    value = 0, velocity = 0;
    for (int frame = 0; frame < 60; ++frame)
        value = Mathf::SmoothDamp(value, 100, velocity, 0.1f, 1.0f / 60.0f, 2.0f);
    EXPECT_LE(value, 2.0f + 1e-3f);  // one second at most 2 units per second

    // Even with speed left over, a step of zero time must return the current value.
    velocity = 5;
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, 0), 3) << "no time passed";
}

}  // namespace
}  // namespace engine
