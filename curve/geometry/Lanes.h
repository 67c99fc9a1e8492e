#pragma once

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

// A Vector3 in the lanes of one register (the fourth lane zero) for the arithmetic every path query and
// every sample runs: a vector's three products, sums or quotients are one instruction instead of three.
// Each lane rounds as the scalar operation does, and sums across the lanes add x, y and z in Vector3's
// order, so every result is Vector3's bit for bit. Where the processor has no such registers the compiler
// splits the lanes again.
namespace Marrowby::Quillon::Lanes {

using Vec = float __attribute__((vector_size(16)));
// The control points of a cubic Bezier segment.
using Cubic = std::array<Vec, 4>;

inline Vec Load(const engine::Vector3& v) {
    return Vec{v.x, v.y, v.z, 0};
}
inline engine::Vector3 ToVector3(Vec v) {
    return {v[0], v[1], v[2]};
}
inline float Dot(Vec a, Vec b) {
    const Vec p = a * b;
    return p[0] + p[1] + p[2];
}
inline Vec Lerp(Vec a, Vec b, float t) {
    return a + (b - a) * engine::Mathf::Clamp01(t);
}
// Vector3::operator==.
inline bool SamePoint(Vec a, Vec b) {
    const Vec d = a - b;
    return Dot(d, d) < engine::Mathf::EPSILON * engine::Mathf::EPSILON;
}
inline Vec Normalized(Vec v) {
    const float m = std::sqrt(Dot(v, v));
    return m > engine::Mathf::EPSILON ? v / m : Vec{};
}
inline Vec ProjectOnPlane(Vec v, Vec planeNormal) {
    const float sq = Dot(planeNormal, planeNormal);
    if (sq < engine::Mathf::EPSILON * engine::Mathf::EPSILON) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

// The cubic through p[0..3] at `time`, by the lerps of de Casteljau's construction in their order.
inline Vec CubicPoint(const Cubic& p, float time) {
    const Vec a = Lerp(p[0], p[1], time), b = Lerp(p[1], p[2], time), c = Lerp(p[2], p[3], time);
    return Lerp(Lerp(a, b, time), Lerp(b, c, time), time);
}
// The same over the differences of consecutive points: a third of the cubic's derivative.
inline Vec CubicDirection(const Cubic& p, float time) {
    const Vec d0 = p[1] - p[0], d1 = p[2] - p[1], d2 = p[3] - p[2];
    return Lerp(Lerp(d0, d1, time), Lerp(d1, d2, time), time);
}

}  // namespace Marrowby::Quillon::Lanes
