#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon::MeshMath {

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// `v` turned by `degrees` about `axis` (Rodrigues' formula).
inline engine::Vector3 Rotate(float degrees, const engine::Vector3& axis, const engine::Vector3& v) {
    const engine::Vector3 a = axis.Normalized();
    const float radians = degrees * engine::Mathf::Deg2Rad;
    const float cosine = std::cos(radians);
    return v * cosine + engine::Vector3::Cross(a, v) * std::sin(radians) +
           a * (engine::Vector3::Dot(a, v) * (1 - cosine));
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
