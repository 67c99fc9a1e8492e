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

// Four floats worked on side by side: SSE2 lanes where the processor has them, four plain floats
// elsewhere (the browser build). Every operation rounds in each lane as the scalar operation does, so
// both forms give the same bits.
struct Float4 {
#if defined(__SSE2__)
    __m128 v;

    static Float4 Load(const float* p) { return {_mm_loadu_ps(p)}; }
    static Float4 Splat(float f) { return {_mm_set1_ps(f)}; }
    void Store(float* p) const { _mm_storeu_ps(p, v); }
    friend Float4 operator+(Float4 a, Float4 b) { return {_mm_add_ps(a.v, b.v)}; }
    friend Float4 operator-(Float4 a, Float4 b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend Float4 operator*(Float4 a, Float4 b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend Float4 operator/(Float4 a, Float4 b) { return {_mm_div_ps(a.v, b.v)}; }
    friend Float4 Sqrt(Float4 a) { return {_mm_sqrt_ps(a.v)}; }
    // x where length > limit, else zero.
    friend Float4 ZeroUnlessAbove(Float4 x, Float4 length, Float4 limit) {
        return {_mm_and_ps(_mm_cmpgt_ps(length.v, limit.v), x.v)};
    }
#else
    float v[4];

    static Float4 Load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
    static Float4 Splat(float f) { return {{f, f, f, f}}; }
    void Store(float* p) const { std::copy(v, v + 4, p); }
    template <class Op>
    friend Float4 Each(Float4 a, Float4 b, Op op) {
        return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
    }
    friend Float4 operator+(Float4 a, Float4 b) { return Each(a, b, [](float x, float y) { return x + y; }); }
    friend Float4 operator-(Float4 a, Float4 b) { return Each(a, b, [](float x, float y) { return x - y; }); }
    friend Float4 operator*(Float4 a, Float4 b) { return Each(a, b, [](float x, float y) { return x * y; }); }
    friend Float4 operator/(Float4 a, Float4 b) { return Each(a, b, [](float x, float y) { return x / y; }); }
    friend Float4 Sqrt(Float4 a) { return Each(a, a, [](float x, float) { return std::sqrt(x); }); }
    friend Float4 ZeroUnlessAbove(Float4 x, Float4 length, Float4 limit) {
        Float4 r;
        for (int i = 0; i < 4; ++i) r.v[i] = length.v[i] > limit.v[i] ? x.v[i] : 0.0f;
        return r;
    }
#endif
};

// v[t] = sqrt(v[t]) for t < count, each as std::sqrt rounds.
inline void SquareRoots(float* v, int count) {
    int t = 0;
    for (; t + 4 <= count; t += 4) Sqrt(Float4::Load(v + t)).Store(v + t);
    for (; t < count; ++t) v[t] = std::sqrt(v[t]);
}

// The faces (x[t], y[t], z[t]), t < count, made unit in place as a face normal is: scaled by the
// reciprocal of Vector3::Magnitude, or zero where that is EPSILON or less.
inline void NormalizeFaces(float* x, float* y, float* z, int count) {
    int t = 0;
    const Float4 epsilon = Float4::Splat(engine::Mathf::EPSILON), one = Float4::Splat(1.0f);
    for (; t + 4 <= count; t += 4) {
        const Float4 fx = Float4::Load(x + t), fy = Float4::Load(y + t), fz = Float4::Load(z + t);
        const Float4 length = Sqrt(fx * fx + fy * fy + fz * fz);
        const Float4 inverse = one / length;
        ZeroUnlessAbove(fx * inverse, length, epsilon).Store(x + t);
        ZeroUnlessAbove(fy * inverse, length, epsilon).Store(y + t);
        ZeroUnlessAbove(fz * inverse, length, epsilon).Store(z + t);
    }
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
