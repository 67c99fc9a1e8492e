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

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
// Element-wise within Epsilon.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace engine
