#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "curve/geometry/Lanes.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon::MeshMath {

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Four floats worked on side by side in the lanes of one register, as the compiler's vector type; where
// the processor has no such registers (the browser build) the compiler splits the lanes. Every operation
// rounds in each lane as the scalar operation does, so both forms give the same bits.
using Float4 = Lanes::Vec;

inline Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(Float4 v, float* p) {
    std::memcpy(p, &v, sizeof v);
}
inline Float4 Splat(float f) {
    return Float4{f, f, f, f};
}
// The compilers call sqrtf lane by lane for the vector type (it may set errno), so the one instruction
// is asked for where there is one; both are the correctly rounded square root.
inline Float4 Sqrt(Float4 a) {
#if defined(__SSE__)
    return _mm_sqrt_ps(a);
#else
    return Float4{std::sqrt(a[0]), std::sqrt(a[1]), std::sqrt(a[2]), std::sqrt(a[3])};
#endif
}
// x where length > limit, else zero.
inline Float4 ZeroUnlessAbove(Float4 x, Float4 length, Float4 limit) {
    return length > limit ? x : Float4{};
}
// -x where s < 0, else x.
inline Float4 NegatedWhereBelowZero(Float4 x, Float4 s) {
    return s < Float4{} ? -x : x;
}

// Four vectors side by side: their x, y and z in lanes, worked on as Vector3's operations do.
struct Points4 {
    Float4 x, y, z;

    static Points4 Splat(const engine::Vector3& v) {
        return {MeshMath::Splat(v.x), MeshMath::Splat(v.y), MeshMath::Splat(v.z)};
    }
    static Points4 Load(const float* px, const float* py, const float* pz) {
        return {MeshMath::Load(px), MeshMath::Load(py), MeshMath::Load(pz)};
    }
    void Store(float* px, float* py, float* pz) const {
        MeshMath::Store(x, px);
        MeshMath::Store(y, py);
        MeshMath::Store(z, pz);
    }
    friend Points4 operator+(const Points4& a, const Points4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Points4 operator*(const Points4& a, Float4 f) { return {a.x * f, a.y * f, a.z * f}; }
    friend Float4 Dot(const Points4& a, const Points4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    friend Points4 Cross(const Points4& a, const Points4& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Vector3::Normalized.
    friend Points4 Normalized(const Points4& v) {
        const Float4 m = Sqrt(Dot(v, v)), epsilon = MeshMath::Splat(engine::Mathf::EPSILON);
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
        return v * Splat(cosine) + Cross(axis, v) * Splat(sine) + axis * (Dot(axis, v) * oneMinusCosine);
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

// {a[i], a[j], b[k], b[l]}: the shuffle that both compilers make one instruction of on SSE.
template <int i, int j, int k, int l>
inline Float4 Shuffle(Float4 a, Float4 b) {
    return __builtin_shufflevector(a, b, i, j, 4 + k, 4 + l);
}
// {a[0], b[0], a[1], b[1]} and {a[2], b[2], a[3], b[3]}.
inline Float4 InterleaveLow(Float4 a, Float4 b) {
    return __builtin_shufflevector(a, b, 0, 4, 1, 5);
}
inline Float4 InterleaveHigh(Float4 a, Float4 b) {
    return __builtin_shufflevector(a, b, 2, 6, 3, 7);
}

// The points v[t], t < count, as the lists x, y and z, and back; four at a time.
inline void SplitPoints(const engine::Vector3* v, int count, float* x, float* y, float* z) {
    static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));
    int t = 0;
    for (; t + 4 <= count; t += 4) {
        const float* p = &v[t].x;
        // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3
        const Float4 a = Load(p), b = Load(p + 4), c = Load(p + 8);
        const Float4 x01 = Shuffle<0, 3, 0, 3>(a, a);  // x0 x1 . .
        const Float4 x23 = Shuffle<2, 2, 1, 1>(b, c);  // x2 . x3 .
        const Float4 y01 = Shuffle<1, 1, 0, 0>(a, b);  // y0 . y1 .
        const Float4 y23 = Shuffle<3, 3, 2, 2>(b, c);  // y2 . y3 .
        const Float4 z01 = Shuffle<2, 2, 1, 1>(a, b);  // z0 . z1 .
        const Float4 z23 = Shuffle<0, 0, 3, 3>(c, c);  // z2 . z3 .
        Store(Shuffle<0, 1, 0, 2>(x01, x23), x + t);
        Store(Shuffle<0, 2, 0, 2>(y01, y23), y + t);
        Store(Shuffle<0, 2, 0, 2>(z01, z23), z + t);
    }
    for (; t < count; ++t) x[t] = v[t].x, y[t] = v[t].y, z[t] = v[t].z;
}

inline void JoinPoints(const float* x, const float* y, const float* z, int count, engine::Vector3* v) {
    int t = 0;
    for (; t + 4 <= count; t += 4) {
        const Float4 vx = Load(x + t), vy = Load(y + t), vz = Load(z + t);
        const Float4 xy01 = InterleaveLow(vx, vy);        // x0 y0 x1 y1
        const Float4 z0x1 = Shuffle<0, 0, 1, 1>(vz, vx);  // z0 . x1 .
        const Float4 y1z1 = Shuffle<1, 1, 1, 1>(vy, vz);  // y1 . z1 .
        const Float4 xy23 = InterleaveHigh(vx, vy);       // x2 y2 x3 y3
        const Float4 z2x3 = Shuffle<2, 2, 3, 3>(vz, vx);  // z2 . x3 .
        const Float4 y3z3 = Shuffle<3, 3, 3, 3>(vy, vz);  // y3 . z3 .
        float* p = &v[t].x;
        Store(Shuffle<0, 1, 0, 2>(xy01, z0x1), p);
        Store(Shuffle<0, 2, 0, 1>(y1z1, xy23), p + 4);
        Store(Shuffle<0, 2, 0, 2>(z2x3, y3z3), p + 8);
    }
    for (; t < count; ++t) v[t] = engine::Vector3(x[t], y[t], z[t]);
}

// to[t] = (fixed, v[t]) if `fixedFirst`, else (v[t], fixed), for t < count; four at a time.
inline void Pairs(float fixed, const float* v, int count, bool fixedFirst, engine::Vector2* to) {
    static_assert(sizeof(engine::Vector2) == 2 * sizeof(float));
    const Float4 f = Splat(fixed);
    int t = 0;
    for (; t + 4 <= count; t += 4) {
        const Float4 values = Load(v + t);
        const Float4 first = fixedFirst ? f : values, second = fixedFirst ? values : f;
        float* p = &to[t].x;
        Store(InterleaveLow(first, second), p);
        Store(InterleaveHigh(first, second), p + 4);
    }
    for (; t < count; ++t) to[t] = fixedFirst ? engine::Vector2(fixed, v[t]) : engine::Vector2(v[t], fixed);
}

// to[t] = from[t] + offset for t < count, four at a time.
inline void AddToEach(const uint32_t* from, size_t count, uint32_t offset, uint32_t* to) {
    using Indices4 = uint32_t __attribute__((vector_size(16)));
    size_t t = 0;
    for (; t + 4 <= count; t += 4) {
        Indices4 v;
        std::memcpy(&v, from + t, sizeof v);
        v += offset;
        std::memcpy(to + t, &v, sizeof v);
    }
    for (; t < count; ++t) to[t] = from[t] + offset;
}

// Four faces made unit as a face normal is: scaled by the reciprocal of Vector3::Magnitude, or zero
// where that is EPSILON or less (or `limit`, where a lane has another).
inline void NormalizeFaces(Float4& x, Float4& y, Float4& z, Float4 limit = Splat(engine::Mathf::EPSILON)) {
    const Float4 length = Sqrt(x * x + y * y + z * z);
    const Float4 inverse = 1.0f / length;
    x = ZeroUnlessAbove(x * inverse, length, limit);
    y = ZeroUnlessAbove(y * inverse, length, limit);
    z = ZeroUnlessAbove(z * inverse, length, limit);
}

// The faces (x[t], y[t], z[t]), t < count, made unit in place.
inline void NormalizeFaces(float* x, float* y, float* z, int count) {
    int t = 0;
    for (; t + 4 <= count; t += 4) {
        Float4 fx = Load(x + t), fy = Load(y + t), fz = Load(z + t);
        NormalizeFaces(fx, fy, fz);
        Store(fx, x + t);
        Store(fy, y + t);
        Store(fz, z + t);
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
