#pragma once

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        const float radians = degrees * engine::Mathf::DEG2RAD;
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

// v[t] = sqrt(v[t]) for t < count, four at a time where the processor has the lanes (each rounds as
// std::sqrt does).
inline void SquareRoots(float* v, int count) {
    int t = 0;
#if defined(__SSE2__)
    for (; t + 4 <= count; t += 4) _mm_storeu_ps(v + t, _mm_sqrt_ps(_mm_loadu_ps(v + t)));
#endif
    for (; t < count; ++t) v[t] = std::sqrt(v[t]);
}

// The faces (x[t], y[t], z[t]), t < count, made unit in place as a face normal is: scaled by the
// reciprocal of Vector3::Magnitude, or zero where that is EPSILON or less. Four at a time where the
// processor has the lanes: each lane rounds as the scalar operations do, so the results are the same.
inline void NormalizeFaces(float* x, float* y, float* z, int count) {
    int t = 0;
#if defined(__SSE2__)
    const __m128 epsilon = _mm_set1_ps(engine::Mathf::EPSILON), one = _mm_set1_ps(1.0f);
    for (; t + 4 <= count; t += 4) {
        const __m128 fx = _mm_loadu_ps(x + t), fy = _mm_loadu_ps(y + t), fz = _mm_loadu_ps(z + t);
        const __m128 length =
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(fx, fx), _mm_mul_ps(fy, fy)), _mm_mul_ps(fz, fz)));
        const __m128 keep = _mm_cmpgt_ps(length, epsilon);
        const __m128 inverse = _mm_div_ps(one, length);
        _mm_storeu_ps(x + t, _mm_and_ps(keep, _mm_mul_ps(fx, inverse)));
        _mm_storeu_ps(y + t, _mm_and_ps(keep, _mm_mul_ps(fy, inverse)));
        _mm_storeu_ps(z + t, _mm_and_ps(keep, _mm_mul_ps(fz, inverse)));
    }
#endif
    for (; t < count; ++t) {
        engine::Vector3 face(x[t], y[t], z[t]);
        const float length = face.Magnitude();
        face = length > engine::Mathf::EPSILON ? face * (1 / length) : engine::Vector3::zero();
        x[t] = face.x;
        y[t] = face.y;
        z[t] = face.z;
    }
}

}  // namespace Marrowby::Quillon::MeshMath
