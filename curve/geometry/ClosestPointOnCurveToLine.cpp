#include "curve/geometry/ClosestPointOnCurveToLine.h"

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
    auto mappedControlPoints = [&](const std::array<Vector3, 4>& points) {
        std::array<Vector3, 4> result = points;
        for (Vector3& p : result) p = mapped(p);
        return result;
    };
    // The line runs on both ways (the solver leaves its parameter free), so the bound is the distance
    // from the line to the box's centre less the box's half diagonal.
    const Double3 l0(lineStart);
    const Double3 e = Double3(lineEnd) - l0;
    const double ee = Dot(e, e);
    const double lineScale = lineStart.Magnitude() + lineEnd.Magnitude();
    auto lowerBound = [&](int i) {
        const ControlPointBox box(mappedControlPoints(curve.GetSegmentControlPoints(i)));
        const Double3 lo(box.min), hi(box.max);
        const Double3 centre = 0.5 * (lo + hi);
        const Double3 half = 0.5 * (hi - lo);
        const Double3 w = centre - l0;
        const Double3 across = ee > 0 ? w - (Dot(w, e) / ee) * e : w;
        const double gap = std::sqrt(Dot(across, across)) - std::sqrt(Dot(half, half));
        return SafeLowerBound(gap, box.Scale() + lineScale);
    };
    auto search = [&](int i, float& bestTime) {
        const std::array<Vector3, 4> local = curve.GetSegmentControlPoints(i);
        const std::array<Vector3, 4> p = mappedControlPoints(local);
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
