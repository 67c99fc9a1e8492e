/*
 * Checks 4x4 matrices: building them from position, rotation and scale, inverting them, applying
 * them to points and vectors, and making projection and view matrices. Most tests build a matrix,
 * apply it and compare with the same result reached another way or by hand. The inverse and point
 * tests share one table of poses. Matrices apply to column vectors, so in a product the rightmost
 * factor acts first.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

// The tolerance is absolute and applies to each element, so it has to suit the largest values in
// the matrices compared.
bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) return false;
    return true;
}

struct TrsCase {
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
};

// The poses run from identity to uneven scale and mirroring; the mirrored one has a determinant of
// -1.
const TrsCase TRS_CASES[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::AngleAxis(90, Vector3::up()), {1, 1, 1}},
    {{-5, 0.5f, 7}, Quaternion::Euler(30, -60, 15), {2, 0.5f, 3}},
    {{100, -20, 3}, Quaternion::AngleAxis(200, {1, -1, 2}), {-1, 1, 1}},  // mirrored
};

TEST(Matrix4x4, TrsTimesItsInverseIsIdentity) {
    for (const TrsCase& c : TRS_CASES) {
        Matrix4x4 m = Matrix4x4::TRS(c.pos, c.rot, c.scale);
        EXPECT_TRUE(NearMatrix(m * m.Inverse(), Matrix4x4::Identity(), 1e-5f))
            << testing::PrintToString(c.pos);
        EXPECT_TRUE(NearMatrix(m.Inverse() * m, Matrix4x4::Identity(), 1e-5f))
            << testing::PrintToString(c.pos);
        // Rotation and translation leave the determinant alone, so only the scales count: for the
        // third pose 2 * 0.5 * 3 = 3.
        EXPECT_NEAR(m.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4, PointsTakeTranslationAndVectorsDoNot) {
    Vector3 p(1, -2, 0.5f);
    for (const TrsCase& c : TRS_CASES) {
        Matrix4x4 m = Matrix4x4::TRS(c.pos, c.rot, c.scale);
        // Scale comes before rotation; with uneven scale the other order would give a different
        // vector.
        Vector3 expectedVector = c.rot * Vector3::Scale(c.scale, p);
        EXPECT_TRUE(Near(m.MultiplyVector(p), expectedVector));
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.pos + expectedVector));
        // The bottom row of such a matrix leaves w at 1, so both ways of transforming a point must
        // agree.
        EXPECT_TRUE(Near(m.MultiplyPoint(p), c.pos + expectedVector));
        EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    }
    Matrix4x4 composed = Matrix4x4::Translate({1, 2, 3}) *
                         Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up())) *
                         Matrix4x4::Scale({2, 2, 2});
    EXPECT_TRUE(NearMatrix(
        composed, Matrix4x4::TRS({1, 2, 3}, Quaternion::AngleAxis(90, Vector3::up()), {2, 2, 2}), 1e-6f));
    // Forward is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (3, 2, 3).
    EXPECT_TRUE(Near(composed.MultiplyPoint(Vector3::forward()), {3, 2, 3}));
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({4, 5, 6});
    // An element sits at column * 4 + row, which puts the translation of column 3 at 12 to 14.
    EXPECT_EQ(t.m[12], 4);
    EXPECT_EQ(t.m[13], 5);
    EXPECT_EQ(t.m[14], 6);
    // The call operator takes the row first, so (1, 3) is m[13] and (2, 0) below is m[2].
    EXPECT_EQ(t(1, 3), 5);
    t(2, 0) = 9;
    EXPECT_EQ(t.m[2], 9);
    EXPECT_EQ(t.GetColumn(3), Vector4(4, 5, 6, 1));
    EXPECT_EQ(t.GetRow(2), Vector4(9, 0, 1, 6));
    EXPECT_EQ(t.Transpose().GetColumn(2), Vector4(9, 0, 1, 6));
    t.SetRow(3, {1, 2, 3, 4});
    EXPECT_EQ(t.GetColumn(1), Vector4(0, 1, 0, 2));
    // Multiplying by the x unit vector picks out column 0, with the 9 and the 1 written above.
    EXPECT_EQ(t * Vector4(1, 0, 0, 0), Vector4(1, 0, 9, 1));
    // Row and column must be checked separately: (4, 0) would fall on element 4, which exists but
    // belongs to column 1.
    EXPECT_THROW((void)t(4, 0), std::out_of_range);
    EXPECT_THROW((void)t.GetColumn(-1), std::out_of_range);
}

TEST(Matrix4x4, SingularMatricesInvertToZero) {
    const Matrix4x4 cases[] = {Matrix4x4::Zero(), Matrix4x4::Scale({1, 0, 1}),
                               Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 0})};
    for (const Matrix4x4& m : cases) {
        EXPECT_EQ(m.Determinant(), 0);
        EXPECT_EQ(m.Inverse(), Matrix4x4::Zero());
    }
    // A small determinant, here 1e-3, is not singular and must still be inverted.
    EXPECT_TRUE(NearMatrix(Matrix4x4::Scale({1e-3f, 1, 1}).Inverse(), Matrix4x4::Scale({1e3f, 1, 1}), 1e-3f));
}

TEST(Matrix4x4, PerspectiveLooksDownPlusZIntoGlClipSpace) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 101);
    // The near plane at 1 maps to -1 and the far plane at 101 to 1.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 1}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 101}), {0, 0, 1}));
    // At 90 degrees the top edge at depth d is at height d; the right edge at aspect * d.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 10, 10}), {0, 1, p.MultiplyPoint({0, 0, 10}).z}));
    // With an aspect of 2 the right edge at depth 10 lies at x = 20.
    EXPECT_NEAR(p.MultiplyPoint({20, 0, 10}).x, 1, 1e-5f);
    // w takes on the depth along +z, which is what the perspective divide then uses.
    EXPECT_EQ((p * Vector4(0, 0, 7, 1)).w, 7);

    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -1, 3, 0.5f, 10.5f);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, 10.5f}), {1, 1, 1}));
}

TEST(Matrix4x4, BadProjectionsNameTheProblem) {
    // Caught by hand instead of with EXPECT_THROW because the message itself is checked.
    try {
        Matrix4x4::Perspective(60, 1.5f, 2, 2);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Perspective: zNear and zFar must differ"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(Matrix4x4::Perspective(0, 1, 1, 10), std::invalid_argument);
    EXPECT_THROW(Matrix4x4::Perspective(60, 0, 1, 10), std::invalid_argument);
    EXPECT_THROW(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), std::invalid_argument);
}

TEST(Matrix4x4, LookAtIsTheInverseOfTheCameraPose) {
    struct Case {
        Vector3 eye, target, up;
    };
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0}, Vector3::up()},
        {{3, 4, 5}, {-1, 0, 2}, Vector3::up()},
        {{0, 10, 0}, {0, 0, 0}, Vector3::up()},  // straight down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.eye));
        Matrix4x4 view = Matrix4x4::LookAt(c.eye, c.target, c.up);
        // The pose places the camera in the world; the view matrix goes the other way, so it must
        // equal the inverse.
        Matrix4x4 pose =
            Matrix4x4::TRS(c.eye, Quaternion::LookRotation(c.target - c.eye, c.up), Vector3::one());
        EXPECT_TRUE(NearMatrix(view, pose.Inverse(), 1e-5f));
        EXPECT_TRUE(Near(view.MultiplyPoint(c.eye), Vector3::zero()));
        // The target ends up straight ahead on +z at its distance from the eye: for the second
        // case sqrt(16 + 16 + 9), about 6.4.
        EXPECT_TRUE(Near(view.MultiplyPoint(c.target), {0, 0, Vector3::Distance(c.eye, c.target)}));
    }
}

}  // namespace
}  // namespace engine
