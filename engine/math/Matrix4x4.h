#pragma once

#include "engine/math/IndexError.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Column-major: element (row r, column c) is m[c * 4 + r]; matrices act on column vectors (M * v), so
// A * B applies B first. Translation is in column 3.
//
// Camera conventions: view space is left-handed like the world, the camera at the origin looking down +z
// with +y up. Perspective() and Ortho() map that view space to OpenGL clip space (x, y, z in [-1, 1] after
// the divide, z = -1 at near and +1 at far, w = view z for perspective).
struct Matrix4x4 {
    float m[16] = {};

    float& operator()(int row, int col) { return m[Index(row, col)]; }
    float operator()(int row, int col) const { return m[Index(row, col)]; }

    static Matrix4x4 Identity();
    static Matrix4x4 Zero() { return {}; }
    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& scale);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The view matrix of a camera at eye looking at target: the inverse of
    // TRS(eye, Quaternion::LookRotation(target - eye, up), one).
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    // The general inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    // Full transform with perspective divide.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: rows 0-2 only, no divide.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Upper 3x3 only: directions ignore translation.
    Vector3 MultiplyVector(const Vector3& v) const;
    Vector4 GetColumn(int col) const;
    void SetColumn(int col, const Vector4& v);
    Vector4 GetRow(int row) const;
    void SetRow(int row, const Vector4& v);

private:
    static int Index(int row, int col) {
        if (row < 0 || row > 3) ThrowIndexError("Matrix4x4 row", row, 4);
        if (col < 0 || col > 3) ThrowIndexError("Matrix4x4 column", col, 4);
        return col * 4 + row;
    }
};

// Inline: the transforms of every object and collider go through these.
inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

inline Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    const float* e = m.m;
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12] * v.w,
            e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13] * v.w,
            e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14] * v.w,
            e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15] * v.w};
}

inline Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return (*this * Vector4(p, 1.0f)).xyz();
}

inline Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return (*this * Vector4(v, 0.0f)).xyz();
}

// Element-wise within EPSILON.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace engine
