/*
 * Checks that a line's positions stay in step with its count: growing adds origins, shrinking cuts
 * the tail, and setting a whole list sets the count as well. Bad indices and counts must throw.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/Expect.h"

using engine::LineRenderer;
using engine::Vector3;

using test_support::ExpectExactly;

TEST(LineRenderer, PositionsFollowTheCount) {
    LineRenderer line;
    EXPECT_EQ(line.positionCount(), 0);
    line.SetPositionCount(2);
    line.SetPosition(1, {1, 2, 3});
    ExpectExactly(line.GetPosition(0), {0, 0, 0});
    ExpectExactly(line.GetPosition(1), {1, 2, 3});
    line.SetPositionCount(3);  // grows with the origin, keeps the rest
    ExpectExactly(line.GetPosition(1), {1, 2, 3});
    ExpectExactly(line.GetPosition(2), {0, 0, 0});
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    // A list replaces the count too: the line holds one position before this call and four after
    // it, so index 3 becomes valid.
    line.SetPositions(std::vector<engine::Vector3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(line.positionCount(), 4);
    ExpectExactly(line.GetPosition(3), {4, 0, 0});
}

TEST(LineRenderer, IndexOutsideTheCountIsNamed) {
    LineRenderer line;
    line.SetPositionCount(2);
    try {
        // The range is half open, so with a count of 2 the index 2 is the first one refused.
        line.SetPosition(2, {});
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "LineRenderer::SetPosition: index 2 out of range [0, 2)");
    }
    EXPECT_THROW(line.GetPosition(-1), std::out_of_range);
    EXPECT_THROW(line.SetPositionCount(-1), std::invalid_argument);
}
