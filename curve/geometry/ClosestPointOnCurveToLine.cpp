#include "curve/geometry/ClosestPointOnCurveToLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Double3.h"
#include "curve/geometry/NearestSegmentsFirst.h"
#include "curve/mesh/TransformBlob.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Vector3;

namespace {

// A unit direction at right angles to `along` and to `other` (a unit one at right angles to `along`), or
// to `along` and the coordinate axis it leans on least; not a number when `along` has no length.
Double3 UnitAcross(Double3 along, Double3 other) {
    const Double3 across = Cross(along, other);
    return (1 / std::sqrt(Dot(across, across))) * across;
}
Double3 UnitAcross(Double3 along) {
    const double x = std::fabs(along.x), y = std::fabs(along.y), z = std::fabs(along.z);
    const Double3 axis = x <= y && x <= z ? Double3(1, 0, 0) : y <= z ? Double3(0, 1, 0) : Double3(0, 0, 1);
    return UnitAcross(along, axis);
}

}  // namespace

// The function minimised is |w + k1 t + k2 t^2 + k3 t^3 - s e|^2. The sDiff and tDiff fields are
// its first derivatives, named after the power of s and t they multiply. The hessian fields
// differentiate those once more, so a change to one group has to be carried into the other:
// tDiff_t3, for instance, returns tripled as hessianLowerRight_t2.
ClosestPointOnCurveToLine::Coefs ClosestPointOnCurveToLine::GetCoefs(Vector3 p0, Vector3 p1, Vector3 p2,
                                                                     Vector3 p3, Vector3 l0, Vector3 l1) {
    const CubicPowerForm k{Double3(p0), Double3(p1), Double3(p2), Double3(p3)};
    const Double3 e = Double3(l1) - Double3(l0);
    const Double3 w = k.k0 - Double3(l0);
    Coefs c{};
    c.sDiff_constant = -2 * Dot(w, e);
    c.sDiff_t = -2 * Dot(k.k1, e);
    c.sDiff_t2 = -2 * Dot(k.k2, e);
    c.sDiff_t3 = -2 * Dot(k.k3, e);
    c.sDiff_s = 2 * Dot(e, e);

    c.tDiff_constant = 2 * Dot(w, k.k1);
    c.tDiff_t = 2 * Dot(k.k1, k.k1) + 4 * Dot(w, k.k2);
    c.tDiff_t2 = 6 * Dot(k.k1, k.k2) + 6 * Dot(w, k.k3);
    c.tDiff_t3 = 8 * Dot(k.k1, k.k3) + 4 * Dot(k.k2, k.k2);
    c.tDiff_t4 = 10 * Dot(k.k2, k.k3);
    c.tDiff_t5 = 6 * Dot(k.k3, k.k3);
    c.tDiff_s = -2 * Dot(e, k.k1);
    c.tDiff_st = -4 * Dot(e, k.k2);
    c.tDiff_stt = -6 * Dot(e, k.k3);

    c.hessianUpperLeft_constant = 2 * Dot(e, e);
    // Despite the name, these three make up the mixed derivative in s and t, which fills both
    // off-diagonal entries of the symmetric matrix.
    c.hessianDiagonal_constant = -2 * Dot(e, k.k1);
    c.hessianDiagonal_t = -4 * Dot(e, k.k2);
    c.hessianDiagonal_t2 = -6 * Dot(e, k.k3);

    c.hessianLowerRight_constant = 2 * Dot(k.k1, k.k1) + 4 * Dot(w, k.k2);
    c.hessianLowerRight_t = 12 * Dot(k.k1, k.k2) + 12 * Dot(w, k.k3);
    c.hessianLowerRight_t2 = 24 * Dot(k.k1, k.k3) + 12 * Dot(k.k2, k.k2);
    c.hessianLowerRight_t3 = 40 * Dot(k.k2, k.k3);
    c.hessianLowerRight_t4 = 30 * Dot(k.k3, k.k3);
    c.hessianLowerRight_s = -4 * Dot(e, k.k2);
    c.hessianLowerRight_st = -12 * Dot(e, k.k3);
    return c;
}

ClosestPointOnCurveToLine::Vec2 ClosestPointOnCurveToLine::NewtonsMethod(Vec2 initial, const Coefs& c) {
    Vec2 st = initial;
    for (int i = 0; i < newtonsMethodIterations; ++i) st = NewtonStep(st, c);
    return st;
}

std::array<ClosestPointOnCurveToLine::Vec2, ClosestPointOnCurveToLine::startCount>
ClosestPointOnCurveToLine::NewtonsMethodFromEveryStart(const Coefs& c) {
    std::array<Vec2, startCount> st;
    for (int l = 0; l <= linePoints; ++l)
        for (int m = 0; m <= curvePoints; ++m)
            st[static_cast<size_t>(l * (curvePoints + 1) + m)] = {static_cast<double>(l) / linePoints,
                                                                  static_cast<double>(m) / curvePoints};
    // Step by step across the runs: they do not wait for each other, so the processor overlaps them.
    for (int i = 0; i < newtonsMethodIterations; ++i)
        for (Vec2& run : st) run = NewtonStep(run, c);
    return st;
}

void ClosestPointOnCurveToLine::GetClosestPointToLine(const BezierCurve& curve, Vector3 lineStart,
                                                      Vector3 lineEnd, int& resultSegmentIndex,
                                                      float& resultTime, const TransformBlob* blob) {
    auto mapped = [blob](Vector3 p) { return blob ? blob->TransformPoint(p) : p; };
    // Mapped in place: a copy of the array is read back before its stores have landed, which stalls.
    auto mappedControlPoints = [&](int i) {
        std::array<Vector3, 4> points = curve.GetSegmentControlPoints(i);
        if (blob)
            for (Vector3& p : points) p = blob->TransformPoint(p);
        return points;
    };
    // Seen along the line, the segment lies in the hull of its control points (the convex hull
    // property), so in the rectangle round their coordinates across the line; the line, a point in this
    // view as it runs on both ways, is no nearer to the segment than to that rectangle. A line of no
    // length has no directions across it, and none of its candidates is a number: every segment is
    // searched, as the plain search does.
    const Double3 l0(lineStart);
    const Double3 e = Double3(lineEnd) - l0;
    const bool hasLength = Dot(e, e) > 0;
    const Double3 u = UnitAcross(e);
    const Double3 v = UnitAcross(e, u);
    const double lineScale = lineStart.Magnitude() + lineEnd.Magnitude();
    auto lowerBound = [&](int i) {
        if (!hasLength) return 0.0f;
        double uLo = std::numeric_limits<double>::infinity(), uHi = -uLo, vLo = uLo, vHi = -uLo;
        // A sum, not a maximum, so that a coordinate that is not finite, which the minimum and maximum
        // would pass over, makes the bound 0.
        double scale = 0;
        for (const Vector3& point : mappedControlPoints(i)) {
            const Double3 w = Double3(point) - l0;
            const double alongU = Dot(w, u), alongV = Dot(w, v);
            uLo = std::min(uLo, alongU);
            uHi = std::max(uHi, alongU);
            vLo = std::min(vLo, alongV);
            vHi = std::max(vHi, alongV);
            scale += std::fabs(point.x) + std::fabs(point.y) + std::fabs(point.z);
        }
        // Without branches: which side the line passes on is anyone's guess.
        auto gap = [](double lo, double hi) { return std::max({0.0, lo, -hi}); };
        const double gapU = gap(uLo, uHi), gapV = gap(vLo, vHi);
        return SafeLowerBound(std::sqrt(gapU * gapU + gapV * gapV), scale + lineScale);
    };
    auto search = [&](int i, float& bestTime) {
        const std::array<Vector3, 4> local = curve.GetSegmentControlPoints(i);
        const std::array<Vector3, 4> p = mappedControlPoints(i);
        float bestSqrDist = std::numeric_limits<float>::max();
        for (const Vec2 result :
             NewtonsMethodFromEveryStart(GetCoefs(p[0], p[1], p[2], p[3], lineStart, lineEnd))) {
            const float time = engine::Mathf::Clamp01(static_cast<float>(result.y));
            const Vector3 onCurve = mapped(BezierCurve::PositionOnSegment(local, time));
            const Vector3 onLine = lineStart + (lineEnd - lineStart) * static_cast<float>(result.x);
            // A distance that is not a number compares false and is never recorded.
            const float sqrDist = (onCurve - onLine).SqrMagnitude();
            if (sqrDist < bestSqrDist) {
                bestSqrDist = sqrDist;
                bestTime = time;
            }
        }
        return bestSqrDist;
    };
    SearchNearestSegmentsFirst(curve.NumSegments(), lowerBound, search, resultSegmentIndex, resultTime);
}

}  // namespace Marrowby::Quillon
