/*
 * Samples the engine's random source and checks its bounds, its spread and its repeatability.
 * Integer ranges leave out the upper end, while float draws may reach it. The sampling tests on
 * coverage and spread seed first, so a failure shows again on the next run. The last two tests
 * compare seeded sources with each other and with fixed numbers.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "engine/world/World.h"

namespace engine {
namespace {

TEST(Random, IntRangeHitsEveryValueButNeverTheUpperEnd) {
    Random random;
    random.Seed(7);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 1}, Case{0, 5}, Case{-3, 3}, Case{10, 13}}) {
        std::set<int> seen;
        // The widest case, -3 to 3, has six values, so 2000 draws miss one with a chance of about
        // 6 * (5/6)^2000, which is practically zero.
        for (int i = 0; i < 2000; ++i) {
            int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(Random, EmptyOrReversedIntRangeGivesTheLowerEnd) {
    Random random;
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 2), 4);
    EXPECT_EQ(random.Range(-1, -5), -1);
}

TEST(Random, FloatsStayInRangeReachTowardsBothEndsAndAreUniform) {
    Random random;
    random.Seed(11);
    constexpr int DRAWS = 200000;
    std::array<int, 10> buckets{};
    float lowest = 1, highest = 0;
    for (int i = 0; i < DRAWS; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        // A draw of exactly 1 would give index 10, one past the array, so it is counted in the
        // last bucket.
        ++buckets[std::min(static_cast<int>(value * 10), 9)];
    }
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1 - 1e-4f);
    // Each bucket should hold 20000 draws, give or take 2000.
    for (int count : buckets) EXPECT_NEAR(count, DRAWS / 10, DRAWS / 100);

    struct Case {
        float min, max;
    };
    for (Case c : {Case{-2.5f, 7.0f}, Case{0.1f, 0.7f}, Case{3.0f, 3.0f}, Case{1e-3f, 1e6f}}) {
        for (int i = 0; i < 10000; ++i) {
            float value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
        }
    }
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Mixes the three kinds of draw, so the seed has to fix the sequence across them and not just
    // within one kind.
    auto draw = [](uint32_t seed) {
        Random random;
        random.Seed(seed);
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(random.Value());
            values.push_back(static_cast<float>(random.Range(0, 1000)));
            values.push_back(random.Range(-1.0f, 1.0f));
        }
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(Random, EachWorldHasItsOwnSourceWithTheSeededSequence) {
    World first, second;
    first.random().Seed(7);
    second.random().Seed(7);
    // A draw from one world leaves the other's sequence alone; the numbers are those a seed of 7 has
    // always given (a replay of a seeded run depends on them).
    for (int expected : {76, 227, 779, 318}) {
        // The two worlds draw in turn: with a shared source the second would read 227 where 76 is
        // expected.
        EXPECT_EQ(first.random().Range(0, 1000), expected);
        EXPECT_EQ(second.random().Range(0, 1000), expected);
    }
}

}  // namespace
}  // namespace engine
