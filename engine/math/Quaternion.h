#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Rotating v by angle about unit axis a gives v cos + Cross(a, v) sin + a Dot(a, v) (1 - cos),
// which in this left-handed world turns clockwise when looking along the axis: AngleAxis(90, up) * forward
// == right. All angles are in degrees.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Axis is normalized here; a (nearly) zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotates about z, then x, then y (q = qy * qx * qz).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation taking +z to forward and +y to up made perpendicular to forward; its +x is
    // Cross(up, forward) normalized. Zero forward gives the identity. When up is zero or parallel to
    // forward, the result is FromToRotation(forward(), forward): the smallest turn of +z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation from one direction to the other. Opposite directions turn 180 degrees about an
    // axis perpendicular to from (about up when from is horizontal). A zero input gives the identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees of the rotation taking a to b, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Interpolation along the shorter arc; the clamped versions keep t in [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalized linear interpolation: cheaper than Slerp, not constant speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegrees.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // Unit length; a (nearly) zero quaternion gives the identity.
    static Quaternion Normalize(const Quaternion& q);

    Quaternion Normalized() const { return Normalize(*this); }
    // The Euler angles that Euler() turns back into this rotation, each in [0, 360).
    Vector3 EulerAngles() const;
    // Angle in degrees and unit axis of this rotation; the identity gives 0 about +x.
    struct AngleAndAxis {
        float degrees;
        Vector3 axis;
    };
    AngleAndAxis ToAngleAxis() const;
};

// Inline: every transform and pose of a frame goes through these two.
// Applies b first, then a: (a * b) * v == a * (b * v).
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // q v q^-1 expanded: v + w t + u x t with t = 2 u x v.
    Vector3 u(q.x, q.y, q.z);
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// The same rotation: q and -q compare equal.
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

}  // namespace engine
