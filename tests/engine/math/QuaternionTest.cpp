/*
 * Checks rotations by what they do to vectors more than by their components, since q and -q stand
 * for the same rotation. The axis-angle tests come first and fix the direction of turning, partly
 * against a separate formula; many later tests use AngleAxis to state what they expect. After that
 * come composition, Euler angles, building rotations from directions, interpolation and equality.
 * Much of the effort goes into inputs where an axis or angle is not defined, such as opposite
 * vectors, a zero direction or looking straight down.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

// The rotation formula the engine promises, written out independently of quaternions.
Vector3 Rodrigues(float degrees, const Vector3& axis, const Vector3& v) {
    // The formula holds only for an axis of unit length, and the cases pass axes of other lengths.
    Vector3 a = axis.Normalized();
    float c = std::cos(degrees * Mathf::DEG2RAD), s = std::sin(degrees * Mathf::DEG2RAD);
    return v * c + Vector3::Cross(a, v) * s + a * (Vector3::Dot(a, v) * (1 - c));
}

TEST(Quaternion, AngleAxisTurnsClockwiseLookingAlongTheAxis) {
    struct Case {
        float degrees;
        Vector3 axis, v, expected;
    };
    // The axis length must not matter, hence up * 5, and a zero axis must leave the vector as it
    // is.
    const Case cases[] = {
        {90, Vector3::up(), Vector3::forward(), Vector3::right()},
        {90, Vector3::right(), Vector3::forward(), Vector3::down()},
        {90, Vector3::forward(), Vector3::right(), Vector3::up()},
        {-90, Vector3::up() * 5, Vector3::forward(), Vector3::left()},
        {180, Vector3::up(), Vector3::right(), Vector3::left()},
        {45, Vector3::zero(), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.degrees, c.axis) * c.v, c.expected, 1e-6f))
            << c.degrees << " about " << testing::PrintToString(c.axis);
}

TEST(Quaternion, AngleAxisMatchesTheRotationFormula) {
    struct Case {
        float degrees;
        Vector3 axis, v;
    };
    // The angles include one beyond 180 degrees and one of two full turns, which must bring the
    // vector back to where it began.
    const Case cases[] = {
        {37, {1, 2, 3}, {4, -1, 0.5f}}, {-120, {0, -1, 1}, {1, 1, 1}}, {250, {3, 0, -1}, {0, 2, 7}},
        {0.5f, {1, 1, 0}, {-2, 3, 1}},  {720, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.degrees, c.axis) * c.v, Rodrigues(c.degrees, c.axis, c.v)))
            << c.degrees << " about " << testing::PrintToString(c.axis);
}

TEST(Quaternion, CompositionAppliesTheRightOperandFirst) {
    // The axes differ so that the order of the product matters; about a common axis a * b and b *
    // a would be equal and the EXPECT_FALSE below would fail.
    Quaternion a = Quaternion::AngleAxis(40, {1, 2, 0}), b = Quaternion::AngleAxis(-75, {0, 1, 3});
    Vector3 v(2, -1, 5);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_FALSE(Near((b * a) * v, a * (b * v)));
    // Undoing a after applying it must give no rotation, first as a product of quaternions and
    // then on a vector.
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(a) * a, Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
}

TEST(Quaternion, EulerRotatesAboutZThenXThenY) {
    struct Case {
        Vector3 euler, v, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // x before y: right stays on the x axis, then yaws to back (y first would end up).
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        // z before y: right rolls up and then yaw leaves it there (y first would end back).
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        // z before x: up rolls to left, which pitching leaves alone (x first would end right).
        {{90, 0, 90}, Vector3::up(), Vector3::left()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected, 1e-6f))
            << "Euler" << testing::PrintToString(c.euler) << " * " << testing::PrintToString(c.v);
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler, expected;  // expected angles where they are unique
        // False where the angles are not compared one by one, such as with x at or close to 90 or
        // -90, where y and z turn about nearly the same axis.
        bool unique;
    };
    // Negative angles come back with 360 added, so -10 gives 350. An x of 120 comes back as 60
    // with y and z both turned by 180, which is the same rotation.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}, true},
        {{-10, -20, -30}, {350, 340, 330}, true},
        {{0, 0, 0}, {0, 0, 0}, true},
        {{80, 359.5f, 181}, {80, 359.5f, 181}, true},
        {{300, 45, 10}, {300, 45, 10}, true},
        {{0, 720 + 5, 0}, {0, 5, 0}, true},
        {{120, 0, 0}, {60, 180, 180}, true},
        {{0, -1e-6f, 0}, {}, false},  // a hair below 0 must not come back as 360  // x beyond 90 comes back
                                      // as the equivalent flipped triple
        {{90, 30, 20}, {}, false},    // looking straight down: only y - z is defined
        {{-90, 30, 20}, {}, false},
        {{89.99f, 30, 20}, {}, false},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Vector3 angles = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            // The upper end is excluded, and adding 360 to a tiny negative angle is not enough for
            // that: floats near 360 are about 3e-5 apart, so -1e-6 + 360 rounds to 360 itself.
            EXPECT_LT(angles[i], 360.0f);
        }
        // Turning the angles back into a rotation works as a check for each case, including those
        // whose angles are not unique.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.01f)) << testing::PrintToString(c.euler);
        if (c.unique) {
            EXPECT_TRUE(Near(angles, c.expected, 2e-3f)) << testing::PrintToString(c.euler);
        }
    }
}

// The local axes a rotation maps +x, +y and +z to.
struct Basis {
    Vector3 right, up, forward;
};
Basis BasisOf(const Quaternion& q) {
    return {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
}

// With up and forward of length 1, their cross product has length 1 only if they are
// perpendicular. Matching it with right therefore checks all the right angles at once, and its
// sign checks the handedness.
void ExpectOrthonormalLeftHanded(const Basis& b) {
    EXPECT_NEAR(b.right.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(b.up.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(b.forward.Magnitude(), 1, 1e-5f);
    EXPECT_TRUE(Near(Vector3::Cross(b.up, b.forward), b.right));
}

TEST(Quaternion, LookRotationMapsForwardAndUp) {
    struct Case {
        Vector3 forward, up;
    };
    // No up vector here is parallel to its forward, so the right axis is well defined; the
    // parallel ones have their own test.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up()},
        {Vector3::right(), Vector3::up()},
        {Vector3::back(), Vector3::up()},
        {{1, 2, 3}, Vector3::up()},
        {{0, -1, 5}, {1, 1, 0}},
        {{-3, 0.5f, -2}, {0, 2, 0.3f}},
        {{1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward) + " up " + testing::PrintToString(c.up));
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Basis b = BasisOf(q);
        ExpectOrthonormalLeftHanded(b);
        Vector3 f = c.forward.Normalized();
        // Up crossed with forward gives right in this left-handed system: (0, 1, 0) x (0, 0, 1) =
        // (1, 0, 0).
        Vector3 right = Vector3::Cross(c.up, f).Normalized();
        EXPECT_TRUE(Near(b.forward, f));
        EXPECT_TRUE(Near(b.right, right));
        // The given up need not be perpendicular to forward, so the resulting up is rebuilt from
        // the other two axes. It only has to lean to the same side as the given one.
        EXPECT_TRUE(Near(b.up, Vector3::Cross(f, right)));
        EXPECT_GT(Vector3::Dot(b.up, c.up), 0);
        // The same direction as the shortest turn of +z onto forward.
        EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward(), c.forward) * Vector3::forward(), f));
    }
    // Leaving out the second argument must act like passing world up.
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::AngleAxis(90, Vector3::up())));
}

TEST(Quaternion, LookRotationWithDegenerateInputs) {
    struct Case {
        const char* what;
        Vector3 forward, up;
    };
    // In each case up crossed with forward is zero, so the right axis cannot be found that way.
    // The test accepts whichever right axis is chosen, as long as the basis is valid and forward
    // is met.
    const Case cases[] = {
        {"looking straight up", Vector3::up(), Vector3::up()},
        {"looking straight down", Vector3::down(), Vector3::up()},
        {"up parallel to a slanted forward", {1, 1, 0}, {-2, -2, 0}},
        {"zero up", {0, 0, 2}, Vector3::zero()},
        {"zero up and a sideways forward", {1, 0, 1}, Vector3::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Basis b = BasisOf(q);
        ExpectOrthonormalLeftHanded(b);
        EXPECT_TRUE(Near(b.forward, c.forward.Normalized()));
        // A tolerance of 0 asks for the same fallback axis each time, not just for a similar
        // rotation.
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), q, 0)) << "deterministic";
    }
    // A forward with no usable length gives no direction to look in, so the result is the
    // identity; a length of 1e-6 already counts as none, whatever up is.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 1e-6f}, Vector3::right()), Quaternion::Identity());
    // Looking up pitches about the x axis, so right stays right.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::right(), Vector3::right()));
}

TEST(Quaternion, FromToRotationIsTheShortestTurn) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a cross product of zero and so no turning axis of their own; one has
    // to be picked. The last pair comes close to that, with a cross product too short to be
    // precise.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {{0, 5, 0}, {0, 0.1f, 0}},  // parallel
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {{1, 2, 3}, {-2, -4, -6}},
        {{1, 0, 0}, {-1, 1e-4f, 0}},  // almost opposite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " to " + testing::PrintToString(c.to));
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1, 1e-5f);
        // The last pair is about 1e-4 away from exactly opposite, so this tolerance still allows
        // it to be handled as if it were.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 2e-4f));
        // The rotation must turn by exactly the angle between the vectors; a larger angle would
        // mean an added twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 0.02f);
    }
    // Opposite horizontal directions turn around by yawing.
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(), Vector3::up()));
    // A zero vector has no direction to turn from or to, so nothing is turned.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::up(), Vector3::zero()), Quaternion::Identity());
}

TEST(Quaternion, SignedAngleDrivesAngleAxisOntoTheTarget) {
    struct Case {
        Vector3 a, b, axis;
    };
    // Each pair of vectors is perpendicular to its axis, so a turn about that axis can carry one
    // onto the other. Flipping the axis flips the sign: forward to right is 90 about up and -90
    // about down.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::forward(), Vector3::left(), Vector3::up()},
        {Vector3::forward(), Vector3::right(), Vector3::down()},
        {{1, 0, 1}, {-1, 0, 0.2f}, Vector3::up()},
        {{0, 1, 0}, {0, -1, -1}, {3, 0, 0}},
        {Vector3::forward(), Vector3::back(), Vector3::up()},  // antiparallel
        {{1, 1, 0}, {-1, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // For the antiparallel pair 180 and -180 are equally good, which is why the turn is
        // checked and not the angle itself.
        float angle = Vector3::SignedAngle(c.a, c.b, c.axis);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(angle, c.axis) * c.a.Normalized(), c.b.Normalized()))
            << testing::PrintToString(c.a) << " to " << testing::PrintToString(c.b) << " about "
            << testing::PrintToString(c.axis) << ": " << angle;
    }
}

TEST(Quaternion, InterpolationTakesTheShorterArc) {
    Quaternion from = Quaternion::Identity(), to = Quaternion::AngleAxis(90, Vector3::up());
    // The same rotation as to, but its dot product with from is negative. Blending towards it
    // without flipping the sign would go the long way round, and a quarter of that is 67.5 degrees
    // the other way in place of 22.5.
    Quaternion negatedTo(-to.x, -to.y, -to.z, -to.w);
    Quaternion quarter = Quaternion::AngleAxis(22.5f, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.25f), quarter));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, negatedTo, 0.25f), quarter));
    // A factor of 3 is clamped to 1 and stops at the target, while SlerpUnclamped below carries on
    // to twice the angle.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 3), to));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(from, to, 2), Quaternion::AngleAxis(180, Vector3::up())));
    // At the halfway point a normalized linear blend gives the same rotation as Slerp, so exactly
    // 45 degrees can be expected; at other factors the two differ.
    EXPECT_TRUE(
        SameRotation(Quaternion::Lerp(from, negatedTo, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, -1), from));
    // Nearly equal rotations do not blow up.
    Quaternion close = Quaternion::AngleAxis(0.01f, Vector3::right());
    // Slerp normally divides by the sine of the angle between its inputs, which is almost zero
    // here.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, close, 0.5f),
                             Quaternion::AngleAxis(0.005f, Vector3::right()), 1e-3f));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion from = Quaternion::Identity(), to = Quaternion::AngleAxis(100, {1, 1, 0});
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    // The 30 degrees done and the 70 left add up to the full 100, so the step lies on the direct
    // arc and not beside it.
    EXPECT_NEAR(Quaternion::Angle(from, step), 30, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 70, 1e-3f);
    // A limit beyond the remaining angle must stop at the target and not swing past it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    // With no angle left there is nothing to divide the limit by, and the target itself must come
    // back.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));
}

TEST(Quaternion, AngleAndEquality) {
    Quaternion q = Quaternion::AngleAxis(30, {0, 1, 1});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 30, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(-30, {0, 1, 1})), 60, 1e-4f);
    // The cosine of half this angle differs from 1 by about 4e-9, less than a float can show next
    // to 1, so an arc cosine of the dot product would give 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::up())), 0.01f,
                1e-5f);
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w)) << "q and -q are the same rotation";
    EXPECT_NE(q, Quaternion::AngleAxis(31, {0, 1, 1}));
    // Four zeros have no length to divide by, so normalizing falls back to the identity.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 3).Normalized(), Quaternion::Identity());

    // An angle above 180 comes back as it was given, not as 110 about the opposite axis, and the
    // axis of length 2 comes back with length 1.
    auto [degrees, axis] = Quaternion::AngleAxis(250, {0, -2, 0}).ToAngleAxis();
    EXPECT_NEAR(degrees, 250, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::down()));
}

}  // namespace
}  // namespace engine
