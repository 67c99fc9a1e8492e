/*
 * Builds transform, view and projection matrices, inverts them and applies them to points. The
 * builders start from a zero-filled matrix and write only the elements they need, mostly through
 * the bounds-checked operator()(row, col). TRS and LookAt both start from Rotate, so they follow
 * the quaternion's own rotation convention. Determinant and Inverse share one set of 2x2 minors.
 * Bad projection parameters throw std::invalid_argument, while a matrix that cannot be inverted is
 * reported by returning the zero matrix.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The 2x2 minors of rows 0-1 (s) and rows 2-3 (c); the determinant and every cofactor are built from them.
struct Minors {
    // Both groups number the column pairs alike: 0 is columns 0-1, 1 is 0-2, 2 is 0-3, 3 is 1-2, 4
    // is 1-3 and 5 is 2-3.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;
    float det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors n;
    n.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Each s minor is paired with the c minor of the two other columns, so the indices of a pair
    // add up to 5. The signs belong to this numbering; reordering the minors would break them.
    n.det = n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
    return n;
}

// The message is made only on failure: cameras build their projection every frame.
template <class Message>
void Require(bool ok, const char* function, Message&& what) {
    if (!ok) throw std::invalid_argument(std::string("Matrix4x4::") + function + ": " + what());
}

}  // namespace

Matrix4x4 Matrix4x4::Identity() {
    return Scale(Vector3::one());
}

// Scaling the columns of the rotation gives R * S without a matrix product. A scale of (2, 1, 1)
// doubles only column 0, the image of +x, so the scale acts along the object's own axes.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.SetColumn(3, Vector4(pos, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r = Identity();
    r.SetColumn(3, Vector4(offset, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // Columns are the images of the axes, which keeps this in step with Quaternion * Vector3.
    Matrix4x4 r;
    // w = 0 in the three axis columns and 1 in the last keeps the bottom row at (0, 0, 0, 1), so
    // the matrix stays affine.
    r.SetColumn(0, Vector4(q * Vector3::right(), 0.0f));
    r.SetColumn(1, Vector4(q * Vector3::up(), 0.0f));
    r.SetColumn(2, Vector4(q * Vector3::forward(), 0.0f));
    r.SetColumn(3, Vector4(0, 0, 0, 1));
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r;
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Written as the condition that must hold, so a NaN angle fails the comparisons and throws
    // too.
    Require(fovYDegrees > 0.0f && fovYDegrees < 180.0f, "Perspective",
            [&] { return "fovYDegrees must be in (0, 180), got " + std::to_string(fovYDegrees); });
    Require(aspect > 0.0f, "Perspective",
            [&] { return "aspect must be positive, got " + std::to_string(aspect); });
    Require(zNear != zFar, "Perspective",
            [&] { return "zNear and zFar must differ, both are " + std::to_string(zNear); });
    // Cotangent of half the vertical angle: 90 degrees gives 1, so a point at height y = z lands
    // on the top edge after the divide.
    float f = 1.0f / std::tan(fovYDegrees * Mathf::DEG2RAD * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two terms put depth in [-1, 1] after dividing by w. With zNear 1 and zFar 3 they are 2
    // and -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies view z into w, which makes the later divide shrink distant points.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Require(left != right, "Ortho",
            [&] { return "left and right must differ, both are " + std::to_string(left); });
    Require(bottom != top, "Ortho",
            [&] { return "bottom and top must differ, both are " + std::to_string(bottom); });
    Require(zNear != zFar, "Ortho",
            [&] { return "zNear and zFar must differ, both are " + std::to_string(zNear); });
    Matrix4x4 r;
    // Each axis is scaled to a length of 2 and then shifted to centre on 0. With left 0 and right
    // 4 the scale is 0.5 and the shift -1, so x = 0 gives -1 and x = 4 gives 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The inverse of a rotation and translation: transposed rotation, then the eye moved to the origin.
    Matrix4x4 r = Rotate(Quaternion::LookRotation(target - eye, up)).Transpose();
    // The eye has to be rotated into view axes before it is negated, because translation is
    // applied after rotation. The eye itself then maps to the origin.
    r.SetColumn(3, Vector4(-r.MultiplyVector(eye), 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Matrix4x4& a = *this;
    Minors n = ComputeMinors(a);
    // Compared with exact zero, not EPSILON, since small scales are still invertible: a uniform
    // scale of 0.01 already has a determinant of about 1e-6. The finite test stops overflow and
    // NaN.
    if (n.det == 0.0f || !std::isfinite(n.det)) return Zero();
    float k = 1.0f / n.det;
    Matrix4x4 b;
    // Element (i, j) is the cofactor of a(j, i) over the determinant. Columns 0 and 1 leave out a
    // row of the upper half, so they use the c minors; columns 2 and 3 use the s minors.
    b(0, 0) = (a(1, 1) * n.c5 - a(1, 2) * n.c4 + a(1, 3) * n.c3) * k;
    b(0, 1) = (-a(0, 1) * n.c5 + a(0, 2) * n.c4 - a(0, 3) * n.c3) * k;
    b(0, 2) = (a(3, 1) * n.s5 - a(3, 2) * n.s4 + a(3, 3) * n.s3) * k;
    b(0, 3) = (-a(2, 1) * n.s5 + a(2, 2) * n.s4 - a(2, 3) * n.s3) * k;
    b(1, 0) = (-a(1, 0) * n.c5 + a(1, 2) * n.c2 - a(1, 3) * n.c1) * k;
    b(1, 1) = (a(0, 0) * n.c5 - a(0, 2) * n.c2 + a(0, 3) * n.c1) * k;
    b(1, 2) = (-a(3, 0) * n.s5 + a(3, 2) * n.s2 - a(3, 3) * n.s1) * k;
    b(1, 3) = (a(2, 0) * n.s5 - a(2, 2) * n.s2 + a(2, 3) * n.s1) * k;
    b(2, 0) = (a(1, 0) * n.c4 - a(1, 1) * n.c2 + a(1, 3) * n.c0) * k;
    b(2, 1) = (-a(0, 0) * n.c4 + a(0, 1) * n.c2 - a(0, 3) * n.c0) * k;
    b(2, 2) = (a(3, 0) * n.s4 - a(3, 1) * n.s2 + a(3, 3) * n.s0) * k;
    b(2, 3) = (-a(2, 0) * n.s4 + a(2, 1) * n.s2 - a(2, 3) * n.s0) * k;
    b(3, 0) = (-a(1, 0) * n.c3 + a(1, 1) * n.c1 - a(1, 2) * n.c0) * k;
    b(3, 1) = (a(0, 0) * n.c3 - a(0, 1) * n.c1 + a(0, 2) * n.c0) * k;
    b(3, 2) = (-a(3, 0) * n.s3 + a(3, 1) * n.s1 - a(3, 2) * n.s0) * k;
    b(3, 3) = (a(2, 0) * n.s3 - a(2, 1) * n.s1 + a(2, 2) * n.s0) * k;
    return b;
}

// Equals the inverse only for a pure rotation, which is what LookAt relies on.
Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(c, r) = (*this)(r, c);
    return t;
}

float Matrix4x4::Determinant() const {
    return ComputeMinors(*this).det;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 v = *this * Vector4(p, 1.0f);
    // For an affine matrix w is 1 and this matches MultiplyPoint3x4; with Perspective w is the
    // view depth.
    return v.xyz() / v.w;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    const Matrix4x4& a = *this;
    return {a(0, col), a(1, col), a(2, col), a(3, col)};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    // A bad col throws on the first element, before anything is written.
    for (int r = 0; r < 4; ++r) (*this)(r, col) = v[r];
}

Vector4 Matrix4x4::GetRow(int row) const {
    const Matrix4x4& a = *this;
    return {a(row, 0), a(row, 1), a(row, 2), a(row, 3)};
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    for (int c = 0; c < 4; ++c) (*this)(row, c) = v[c];
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > Mathf::EPSILON) return false;
    return true;
}

}  // namespace engine
