/*
 * Checks each easing curve at its two ends, in the middle and outside its range, and that an
 * unknown value throws.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

using engine::Ease;
using engine::EaseValue;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    struct Case {
        const char* name;
        Ease ease;
        float half;
    };
    // InQuad at one half is 0.5 squared, 0.25, and OutQuad mirrors it with 1 - 0.25. OutBack is
    // already past 1 there.
    const Case cases[] = {
        {"Linear", Ease::Linear, 0.5f},         {"InQuad", Ease::InQuad, 0.25f},
        {"OutQuad", Ease::OutQuad, 0.75f},      {"InOutQuad", Ease::InOutQuad, 0.5f},
        {"OutBack", Ease::OutBack, 1.0876975f}, {"InOutSine", Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
        // The ends are compared exactly, with no tolerance, so rounding in a curve may not leave
        // it just short of 1.
        EXPECT_EQ(EaseValue(c.ease, 1), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-6f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, InOutQuadJoinsItsHalvesSmoothlyAndOutBackOvershoots) {
    // The first half is 2 * 0.25 * 0.25 = 0.125 and the second mirrors it, 1 - 0.125 = 0.875.
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST(Ease, UnknownValueIsNamedInTheError) {
    try {
        EaseValue(static_cast<Ease>(42), 0.5f);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("unknown ease 42"), std::string::npos) << e.what();
    }
}
