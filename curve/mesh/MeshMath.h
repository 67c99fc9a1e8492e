#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon::MeshMath {

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// A turn by `degrees` about `axis` (Rodrigues' formula), its axis and angle worked out once for any
// number of vectors.
struct Turn {
    engine::Vector3 a;
    float cosine, sine, oneMinusCosine;

    Turn(float degrees, const engine::Vector3& axis) : a(axis.Normalized()) {
        const float radians = degrees * engine::Mathf::Deg2Rad;
        cosine = std::cos(radians);
        sine = std::sin(radians);
        oneMinusCosine = 1 - cosine;
    }
    engine::Vector3 Apply(const engine::Vector3& v) const {
        return v * cosine + engine::Vector3::Cross(a, v) * sine +
               a * (engine::Vector3::Dot(a, v) * oneMinusCosine);
    }
};

// `v` turned by `degrees` about `axis`.
inline engine::Vector3 Rotate(float degrees, const engine::Vector3& axis, const engine::Vector3& v) {
    return Turn(degrees, axis).Apply(v);
}

// The rotation that maps z onto `forward` and y towards `up`.
struct Look {
    engine::Vector3 x, y, z;

    Look(const engine::Vector3& forward, const engine::Vector3& up)
        : x(engine::Vector3::Cross(up, forward).Normalized()), z(forward.Normalized()) {
        y = engine::Vector3::Cross(z, x);
    }
    engine::Vector3 Apply(const engine::Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
};

}  // namespace Marrowby::Quillon::MeshMath
