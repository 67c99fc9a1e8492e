/*
 * Checks float colors, byte colors and the conversion between them. Going to bytes clamps and
 * rounds, so out-of-range channels are accepted there, while float arithmetic keeps values above
 * 1. Every byte value must survive the trip to float and back.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(Color32, FromColorClampsAndRoundsHalfwayToEven) {
    struct Case {
        float channel;
        int expected;
    };
    const Case cases[] = {
        {2.5f / 255, 2},     {3.5f / 255, 4}, {0.5f, 128},  // 127.5
        {126.5f / 255, 126}, {2.4f / 255, 2}, {2.6f / 255, 3}, {0, 0}, {1, 255},
        {-0.5f, 0},          {7, 255},        {NAN, 0},
    };
    for (const Case& c : cases) {
        // The same value goes into red and alpha, so alpha is held to the same rounding.
        Color32 c32 = Color32::FromColor({c.channel, 0, 0, c.channel});
        EXPECT_EQ(c32.r, c.expected) << c.channel * 255;
        EXPECT_EQ(c32.a, c.expected) << c.channel * 255;
    }
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f).ToColor32(), Color32(51, 102, 153, 204));
}

TEST(Color32, ToColorDividesBy255AndRoundTrips) {
    EXPECT_EQ(Color32(0, 51, 255, 255).ToColor(), Color(0, 0.2f, 1, 1));
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int v = 0; v < 256; ++v) {
        auto byte = static_cast<uint8_t>(v);
        Color32 c(byte, byte, byte, byte);
        ASSERT_EQ(Color32::FromColor(c.ToColor()), c) << v;
    }
}

TEST(Color, ArithmeticLerpAndEquality) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 2), Color::red());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), -1), Color::clear());
    EXPECT_EQ(Color(1, 0.5f, 0.2f) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.1f, 0.5f));
    // Alpha is scaled too and nothing is clamped, hence the 2.
    EXPECT_EQ(Color::gray() * 2, Color(1, 1, 1, 2));
    EXPECT_EQ(Color::red() + Color::green() - Color::black(), Color(1, 1, 0, 1));
    // Equality allows a difference of 5e-6 but not one of 0.01.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.500005f));
    EXPECT_NE(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.99f));
}

}  // namespace
}  // namespace engine
