/*
 * Runs ModFloat and ModInt over small tables of operands and expects results from 0 up to the
 * positive modulus, so -1 mod 5 must give 4 and -7 mod 3 must give 2.
 */
#include "curve/geometry/Utils.h"

#include <gtest/gtest.h>

using Marrowby::Quillon::Utils;

TEST(Utils, RemaindersAreNeverNegativeForPositiveModulus) {
    struct Case {
        float x, m, expected;
    };
    for (const Case& c :
         {Case{7, 5, 2}, Case{-1, 5, 4}, Case{-5, 5, 0}, Case{12.5f, 10, 2.5f}, Case{-0.5f, 10, 9.5f}})
        EXPECT_FLOAT_EQ(Utils::ModFloat(c.x, c.m), c.expected) << c.x << " mod " << c.m;
    struct IntCase {
        int x, m, expected;
    };
    for (const IntCase& c : {IntCase{7, 3, 1}, IntCase{-1, 3, 2}, IntCase{-3, 3, 0}, IntCase{-7, 3, 2}})
        EXPECT_EQ(Utils::ModInt(c.x, c.m), c.expected) << c.x << " mod " << c.m;
}
