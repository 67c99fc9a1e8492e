#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon::MeshMath {

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Four floats worked on side by side: SSE2 lanes where the processor has them, four plain floats
// elsewhere (the browser build). Every operation rounds in each lane as the scalar operation does, so
// both forms give the same bits.
struct Float4 {
#if defined(__SSE2__)
    __m128 v;

    static Float4 Load(const float* p) {
        return {_mm_loadu_ps(p)};
    }
    static Float4 Splat(float f) {
        return {_mm_set1_ps(f)};
    }
    void Store(float* p) const {
        _mm_storeu_ps(p, v);
    }
    friend Float4 operator+(Float4 a, Float4 b) {
        return {_mm_add_ps(a.v, b.v)};
    }
    friend Float4 operator-(Float4 a, Float4 b) {
        return {_mm_sub_ps(a.v, b.v)};
    }
    friend Float4 operator*(Float4 a, Float4 b) {
        return {_mm_mul_ps(a.v, b.v)};
    }
    friend Float4 operator/(Float4 a, Float4 b) {
        return {_mm_div_ps(a.v, b.v)};
    }
    friend Float4 Sqrt(Float4 a) {
        return {_mm_sqrt_ps(a.v)};
    }
    // x where length > limit, else zero.
    friend Float4 ZeroUnlessAbove(Float4 x, Float4 length, Float4 limit) {
        return {_mm_and_ps(_mm_cmpgt_ps(length.v, limit.v), x.v)};
    }
    // -x where s < 0, else x.
    friend Float4 NegatedWhereBelowZero(Float4 x, Float4 s) {
        const __m128 below = _mm_cmplt_ps(s.v, _mm_setzero_ps());
        return {_mm_xor_ps(x.v, _mm_and_ps(below, _mm_set1_ps(-0.0f)))};
    }
#else
    float v[4];

    static Float4 Load(const float* p) {
        return {{p[0], p[1], p[2], p[3]}};
    }
    static Float4 Splat(float f) {
        return {{f, f, f, f}};
    }
    void Store(float* p) const {
        std::copy(v, v + 4, p);
    }
    template <class Op>
    friend Float4 Each(Float4 a, Float4 b, Op op) {
        return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
    }
    friend Float4 operator+(Float4 a, Float4 b) {
        return Each(a, b, [](float x, float y) { return x + y; });
    }
    friend Float4 operator-(Float4 a, Float4 b) {
        return Each(a, b, [](float x, float y) { return x - y; });
    }
    friend Float4 operator*(Float4 a, Float4 b) {
        return Each(a, b, [](float x, float y) { return x * y; });
    }
    friend Float4 operator/(Float4 a, Float4 b) {
        return Each(a, b, [](float x, float y) { return x / y; });
    }
    friend Float4 Sqrt(Float4 a) {
        return Each(a, a, [](float x, float) { return std::sqrt(x); });
    }
    friend Float4 ZeroUnlessAbove(Float4 x, Float4 length, Float4 limit) {
        Float4 r;
        for (int i = 0; i < 4; ++i) r.v[i] = length.v[i] > limit.v[i] ? x.v[i] : 0.0f;
        return r;
    }
    friend Float4 NegatedWhereBelowZero(Float4 x, Float4 s) {
        Float4 r;
        for (int i = 0; i < 4; ++i) r.v[i] = s.v[i] < 0 ? -x.v[i] : x.v[i];
        return r;
    }
#endif
};

// Four vectors side by side: their x, y and z in lanes, worked on as Vector3's operations do.
struct Points4 {
    Float4 x, y, z;

    static Points4 Splat(const engine::Vector3& v) {
        return {Float4::Splat(v.x), Float4::Splat(v.y), Float4::Splat(v.z)};
    }
    static Points4 Load(const float* px, const float* py, const float* pz) {
        return {Float4::Load(px), Float4::Load(py), Float4::Load(pz)};
    }
    void Store(float* px, float* py, float* pz) const {
        x.Store(px);
        y.Store(py);
        z.Store(pz);
    }
    friend Points4 operator+(const Points4& a, const Points4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Points4 operator*(const Points4& a, Float4 f) { return {a.x * f, a.y * f, a.z * f}; }
    friend Float4 Dot(const Points4& a, const Points4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    friend Points4 Cross(const Points4& a, const Points4& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Vector3::Normalized.
    friend Points4 Normalized(const Points4& v) {
        const Float4 m = Sqrt(Dot(v, v)), epsilon = Float4::Splat(engine::Mathf::EPSILON);
        return {ZeroUnlessAbove(v.x / m, m, epsilon), ZeroUnlessAbove(v.y / m, m, epsilon),
                ZeroUnlessAbove(v.z / m, m, epsilon)};
    }
};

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
    Points4 Apply(const Points4& v) const {
        const Points4 axis = Points4::Splat(a);
        return v * Float4::Splat(cosine) + Cross(axis, v) * Float4::Splat(sine) +
               axis * (Dot(axis, v) * Float4::Splat(oneMinusCosine));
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
    Points4 Apply(const Points4& v) const {
        return Points4::Splat(x) * v.x + Points4::Splat(y) * v.y + Points4::Splat(z) * v.z;
    }
};

// The points v[t], t < count, as the lists x, y and z, and back; four at a time where the processor
// has the lanes.
inline void SplitPoints(const engine::Vector3* v, int count, float* x, float* y, float* z) {
    int t = 0;
#if defined(__SSE2__)
    static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));
    for (; t + 4 <= count; t += 4) {
        const float* p = &v[t].x;
        // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3
        const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
        const __m128 x03 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 3, 0));  // x0 x1 . .
        const __m128 x12 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2));  // x2 . x3 .
        const __m128 y01 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));  // y0 . y1 .
        const __m128 y23 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3));  // y2 . y3 .
        const __m128 z01 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));  // z0 . z1 .
        const __m128 z23 = _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0));  // z2 . z3 .
        _mm_storeu_ps(x + t, _mm_shuffle_ps(x03, x12, _MM_SHUFFLE(2, 0, 1, 0)));
        _mm_storeu_ps(y + t, _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(z + t, _mm_shuffle_ps(z01, z23, _MM_SHUFFLE(2, 0, 2, 0)));
    }
#endif
    for (; t < count; ++t) x[t] = v[t].x, y[t] = v[t].y, z[t] = v[t].z;
}

inline void JoinPoints(const float* x, const float* y, const float* z, int count, engine::Vector3* v) {
    int t = 0;
#if defined(__SSE2__)
    for (; t + 4 <= count; t += 4) {
        const __m128 vx = _mm_loadu_ps(x + t), vy = _mm_loadu_ps(y + t), vz = _mm_loadu_ps(z + t);
        const __m128 xy01 = _mm_unpacklo_ps(vx, vy);                          // x0 y0 x1 y1
        const __m128 z0x1 = _mm_shuffle_ps(vz, vx, _MM_SHUFFLE(1, 1, 0, 0));  // z0 . x1 .
        const __m128 y1z1 = _mm_shuffle_ps(vy, vz, _MM_SHUFFLE(1, 1, 1, 1));  // y1 . z1 .
        const __m128 xy23 = _mm_unpackhi_ps(vx, vy);                          // x2 y2 x3 y3
        const __m128 z2x3 = _mm_shuffle_ps(vz, vx, _MM_SHUFFLE(3, 3, 2, 2));  // z2 . x3 .
        const __m128 y3z3 = _mm_shuffle_ps(vy, vz, _MM_SHUFFLE(3, 3, 3, 3));  // y3 . z3 .
        float* p = &v[t].x;
        _mm_storeu_ps(p, _mm_shuffle_ps(xy01, z0x1, _MM_SHUFFLE(2, 0, 1, 0)));
        _mm_storeu_ps(p + 4, _mm_shuffle_ps(y1z1, xy23, _MM_SHUFFLE(1, 0, 2, 0)));
        _mm_storeu_ps(p + 8, _mm_shuffle_ps(z2x3, y3z3, _MM_SHUFFLE(2, 0, 2, 0)));
    }
#endif
    for (; t < count; ++t) v[t] = engine::Vector3(x[t], y[t], z[t]);
}

// to[t] = (fixed, v[t]) if `fixedFirst`, else (v[t], fixed), for t < count; four at a time where the
// processor has the lanes.
inline void Pairs(float fixed, const float* v, int count, bool fixedFirst, engine::Vector2* to) {
    int t = 0;
#if defined(__SSE2__)
    static_assert(sizeof(engine::Vector2) == 2 * sizeof(float));
    const __m128 f = _mm_set1_ps(fixed);
    for (; t + 4 <= count; t += 4) {
        const __m128 values = _mm_loadu_ps(v + t);
        float* p = &to[t].x;
        _mm_storeu_ps(p, fixedFirst ? _mm_unpacklo_ps(f, values) : _mm_unpacklo_ps(values, f));
        _mm_storeu_ps(p + 4, fixedFirst ? _mm_unpackhi_ps(f, values) : _mm_unpackhi_ps(values, f));
    }
#endif
    for (; t < count; ++t) to[t] = fixedFirst ? engine::Vector2(fixed, v[t]) : engine::Vector2(v[t], fixed);
}

// to[t] = from[t] + offset for t < count, four at a time where the processor has the lanes.
inline void AddToEach(const uint32_t* from, size_t count, uint32_t offset, uint32_t* to) {
    size_t t = 0;
#if defined(__SSE2__)
    const __m128i add = _mm_set1_epi32(static_cast<int>(offset));
    for (; t + 4 <= count; t += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + t));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + t), _mm_add_epi32(v, add));
    }
#endif
    for (; t < count; ++t) to[t] = from[t] + offset;
}

// Four faces made unit as a face normal is: scaled by the reciprocal of Vector3::Magnitude, or zero
// where that is EPSILON or less (or `limit`, where a lane has another).
inline void NormalizeFaces(Float4& x, Float4& y, Float4& z,
                           Float4 limit = Float4::Splat(engine::Mathf::EPSILON)) {
    const Float4 length = Sqrt(x * x + y * y + z * z);
    const Float4 inverse = Float4::Splat(1.0f) / length;
    x = ZeroUnlessAbove(x * inverse, length, limit);
    y = ZeroUnlessAbove(y * inverse, length, limit);
    z = ZeroUnlessAbove(z * inverse, length, limit);
}

// The faces (x[t], y[t], z[t]), t < count, made unit in place.
inline void NormalizeFaces(float* x, float* y, float* z, int count) {
    int t = 0;
    for (; t + 4 <= count; t += 4) {
        Float4 fx = Float4::Load(x + t), fy = Float4::Load(y + t), fz = Float4::Load(z + t);
        NormalizeFaces(fx, fy, fz);
        fx.Store(x + t);
        fy.Store(y + t);
        fz.Store(z + t);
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
