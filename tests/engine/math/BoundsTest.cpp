/*
 * Checks an axis-aligned box that can be made from its corners or from center and size, and that
 * reports its half size as extents. The first test grows one box step by step, so each expectation
 * builds on the calls before it. The second holds a fixed box against points and other boxes, with
 * the surface counted as inside.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

TEST(Bounds, CornersAndGrowing) {
    Bounds b = Bounds::FromMinMax({-1, 0, 2}, {3, 4, 4});
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_EQ(b.extents, Vector3(2, 2, 1));
    EXPECT_EQ(b.Size(), Vector3(4, 4, 2));

    // The point raises the top from 4 to 10 and pulls the lowest z from 2 down to 0.
    b.Encapsulate(Vector3(0, 10, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(3, 10, 4));
    b.Encapsulate(Vector3(1, 1, 1));  // inside: unchanged
    EXPECT_EQ(b.Max(), Vector3(3, 10, 4));
    // This box spans (9, 4, 1) to (11, 6, 3), so only the largest x changes.
    b.Encapsulate(Bounds::FromCenterSize({10, 5, 2}, {2, 2, 2}));
    EXPECT_EQ(b.Min(), Vector3(-1, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(11, 10, 4));
    // The amount is added to the whole size, so each side moves by half of it: -1 becomes -2.
    b.Expand(2);
    EXPECT_EQ(b.Min(), Vector3(-2, -1, -1));
}

TEST(Bounds, ContainmentAndOverlapIncludeTheSurface) {
    Bounds box = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    struct PointCase {
        Vector3 p;
        bool inside;
    };
    for (PointCase c :
         {PointCase{{1, 1, 1}, true}, PointCase{{2, 2, 2}, true}, PointCase{{0, 1, 1}, true},
          PointCase{{2.001f, 1, 1}, false}, PointCase{{1, -0.001f, 1}, false}, PointCase{{1, 1, 3}, false}})
        EXPECT_EQ(box.Contains(c.p), c.inside) << testing::PrintToString(c.p);

    struct BoxCase {
        Bounds other;
        bool overlaps;
    };
    for (BoxCase c : {BoxCase{Bounds::FromMinMax({1, 1, 1}, {3, 3, 3}), true},
                      BoxCase{Bounds::FromMinMax({2, 0, 0}, {3, 2, 2}), true},  // touching faces
                      BoxCase{Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {1, 1, 1}), true},
                      BoxCase{Bounds::FromMinMax({2.1f, 0, 0}, {3, 2, 2}), false},
                      BoxCase{Bounds::FromMinMax({0, 0, -3}, {2, 2, -0.1f}), false}}) {
        EXPECT_EQ(box.Intersects(c.other), c.overlaps) << testing::PrintToString(c.other.center);
        // Overlap must not depend on which box is asked.
        EXPECT_EQ(c.other.Intersects(box), c.overlaps) << testing::PrintToString(c.other.center);
    }
    // Each coordinate is clamped on its own: 5 to 2, 1 stays, -1 to 0.
    EXPECT_EQ(box.ClosestPoint({5, 1, -1}), Vector3(2, 1, 0));
    EXPECT_EQ(box.ClosestPoint({1, 1, 1}), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace engine
