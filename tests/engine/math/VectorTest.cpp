/*
 * Checks the vector types where tolerances and edge cases matter: lengths too small to have a
 * direction, positions close enough to count as equal, and angles, projections and steps at their
 * limits. EXPECT_EQ between vectors goes through their own operator==, which the equality test
 * shows to be approximate, so those checks forgive errors up to about 1e-5. Near is used where
 * another tolerance is wanted.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

TEST(Vector3, NormalizingAtOrBelowTheThresholdGivesZero) {
    struct Case {
        Vector3 v, expected;
    };
    // A length of exactly 1e-5 still gives zero, while 2e-5 gives a full unit vector. In the third
    // row the absolute components add up to 1.2e-5 but the length is below the limit, so a test on
    // their sum would wrongly normalize it.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{1e-5f, 0, 0}, {0, 0, 0}},
        {{0, -6e-6f, 6e-6f}, {0, 0, 0}},  // magnitude 8.5e-6
        {{0, 2e-5f, 0}, {0, 1, 0}},      {{3, 0, -4}, {0.6f, 0, -0.8f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.v.Normalized(), c.expected, 1e-6f))
            << "normalizing " << testing::PrintToString(c.v);
        Vector3 inPlace = c.v;
        inPlace.Normalize();
        EXPECT_TRUE(Near(inPlace, c.expected, 1e-6f));
    }
    EXPECT_EQ(Vector2(1e-5f, 0).Normalized().x, 0);
    EXPECT_FLOAT_EQ(Vector2(2e-5f, 0).Normalized().x, 1);
}

TEST(Vector3, PositionsCloserThanTheThresholdAreEqual) {
    struct Case {
        Vector3 a, b;
        bool equal;
    };
    // Equality goes by distance, not by component: in the third row each component differs by just
    // 6e-6, yet the points are too far apart. It is therefore not transitive: 0 equals 9e-6 and
    // 9e-6 equals 1.8e-5, but 0 does not equal 1.8e-5.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{0, 0, 0}, {9e-6f, 0, 0}, true},
        {{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false},  // 1.04e-5 apart
        {{0, 0, 0}, {0, 0, -1.1e-5f}, false},
        {{100, 0, 0}, {100.5f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal)
            << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    EXPECT_TRUE(Vector2(0, 0) == Vector2(0, 9e-6f));
    EXPECT_FALSE(Vector2(0, 0) == Vector2(0, 1.1e-5f));
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    EXPECT_EQ(Vector3::Cross({1, 2, 3}, {4, 5, 6}), Vector3(-3, 6, -3));
}

TEST(Vector3, ProjectionsWithZeroNormals) {
    Vector3 v(3, 4, 5);
    // The normal need not have unit length: the dot product 8 over the squared length 4 gives 2,
    // and twice the normal is (0, 4, 0).
    EXPECT_EQ(Vector3::Project(v, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, {0, 2, 0}), Vector3(3, 0, 5));
    // A normal too short to give a direction removes nothing from the vector. Without that rule
    // the 1e-6 normal below would strip the y of 4.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, {0, 1e-6f, 0}), v);
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
}

TEST(Vector3, AnglesAreUnsignedUnlessAnAxisGivesTheSign) {
    struct Case {
        Vector3 from, to, axis;
        float angle, signedAngle;
    };
    // Turning the axis round flips the sign, as the first and third rows show. Opposite vectors
    // have a zero cross product, so no axis can pick a sign and the result stays +180.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90, 90},
        {Vector3::forward(), Vector3::left(), Vector3::up(), 90, -90},
        {Vector3::forward(), Vector3::right(), Vector3::down(), 90, -90},
        {{1, 0, 0}, {2, 2, 0}, Vector3::forward(), 45, 45},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180, 180},
        {Vector3::forward(), Vector3::forward() * 3, Vector3::up(), 0, 0},
        {Vector3::zero(), Vector3::right(), Vector3::up(), 0, 0},
        {Vector3::forward(), {0, 0, 1e-6f}, Vector3::up(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f)
            << testing::PrintToString(c.from) << " to " << testing::PrintToString(c.to);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f)
            << testing::PrintToString(c.from) << " to " << testing::PrintToString(c.to);
    }
    // Small angles keep their precision.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 1e-4f * Mathf::RAD2DEG, 1e-6f);
}

TEST(Vector3, StepsAndLimits) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), Vector3(4, 0, 0));
    // The target is 5 away and the step 10, so the move ends on the target instead of passing it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 0}, 5), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -0.5f), Vector3(-1, -2, -3));
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 0, -1}), Vector3(2, 0, -3));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
}

TEST(Vector3, SmoothDampSettlesOnTheTargetAlongTheStraightLine) {
    Vector3 position, velocity, target(3, 0, 4);
    for (int frame = 0; frame < 300; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.2f, 1.0f / 60.0f);
        // The cross product's length is the distance off the line times the target's length of 5,
        // so 1e-4 allows a drift of 2e-5. The check after it catches overshoot.
        ASSERT_LE(Vector3::Cross(position, target).Magnitude(), 1e-4f) << "frame " << frame;
        ASSERT_LE(position.Magnitude(), 5.0f + 1e-5f) << "frame " << frame;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
}

TEST(Vector3, IndexingNamesTheTypeAndTheBadIndex) {
    Vector3 v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 10);
    const Vector4 w(v, 1);
    EXPECT_EQ(w[3], 1);
    // Caught by hand because EXPECT_THROW checks the type but not the message.
    try {
        (void)v[3];
        FAIL() << "no error for index 3";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Vector3 index 3 out of range [0, 2]");
    }
    EXPECT_THROW((void)w[-1], std::out_of_range);
    EXPECT_THROW((void)Vector2()[2], std::out_of_range);
}

}  // namespace
}  // namespace engine
