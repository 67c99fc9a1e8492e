/*
 * Answers a nearest-point query by bounding segments cheaply and solving them individually.
 * GetClosestPoint gives SearchNearestSegmentsFirst two callbacks: one bounds a segment's distance
 * from below, the other finds its best time. Solving turns the control points into polynomial
 * coefficients, runs Newton's method on them in double precision, and then measures the resulting
 * times on the curve in float. The path is only read, and no state is kept between calls.
 */
#include "curve/geometry/ClosestPointOnCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Double3.h"
#include "curve/geometry/NearestSegmentsFirst.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Vector3;

// Expands |k3 t^3 + k2 t^2 + k1 t + d|^2, with d running from the point to the curve's start; each
// coefficient gathers the dot products whose powers add up to its own.
ClosestPointOnCurve::Coefs ClosestPointOnCurve::GetSqrDistCoefs(Vector3 p0, Vector3 p1, Vector3 p2,
                                                                Vector3 p3, Vector3 o) {
    const CubicPowerForm k{Double3(p0), Double3(p1), Double3(p2), Double3(p3)};
    const Double3 d = k.k0 - Double3(o);
    Coefs c{};
    c.a = Dot(k.k3, k.k3);
    c.b = 2 * Dot(k.k3, k.k2);
    c.c = Dot(k.k2, k.k2) + 2 * Dot(k.k3, k.k1);
    c.d = 2 * Dot(k.k3, d) + 2 * Dot(k.k2, k.k1);
    c.e = Dot(k.k1, k.k1) + 2 * Dot(k.k2, d);
    c.f = 2 * Dot(k.k1, d);
    c.g = Dot(d, d);
    c.aDer = 6 * c.a;
    c.bDer = 5 * c.b;
    c.cDer = 4 * c.c;
    c.dDer = 3 * c.d;
    c.eDer = 2 * c.e;
    c.fDer = c.f;
    c.aDer2 = 5 * c.aDer;
    c.bDer2 = 4 * c.bDer;
    c.cDer2 = 3 * c.cDer;
    c.dDer2 = 2 * c.dDer;
    c.eDer2 = c.eDer;
    return c;
}

// For control points 0, 1, 2, 3 along x and the point (1, 2, 0), S' is 18t - 6 and S'' is 18, so
// one step from 0 reaches t = 1/3, where x = 1.
double ClosestPointOnCurve::NewtonsMethod(double initial, const Coefs& c) {
    double t = initial;
    for (int i = 0; i < newtonsMethodIterations; ++i) t = NewtonStep(t, c);
    return t;
}

std::array<double, ClosestPointOnCurve::pointCount + 1> ClosestPointOnCurve::NewtonsMethodFromEveryStart(
    const Coefs& c) {
    std::array<double, pointCount + 1> t;
    for (int j = 0; j <= pointCount; ++j)
        t[static_cast<size_t>(j)] = static_cast<float>(j) / static_cast<float>(pointCount);
    // Step by step across the runs: they do not wait for each other, so the processor overlaps them.
    for (int i = 0; i < newtonsMethodIterations; ++i)
        for (double& run : t) run = NewtonStep(run, c);
    return t;
}

void ClosestPointOnCurve::GetClosestPoint(const BezierCurve& curve, Vector3 point, int& resultSegmentIndex,
                                          float& resultTime) {
    const Double3 o(point);
    const double pointScale = point.Magnitude();
    // A cubic stays inside the box of its control points, so the distance to the box cannot exceed
    // the distance to the segment.
    auto lowerBound = [&](int i) {
        const std::array<Vector3, 4> p = curve.GetSegmentControlPoints(i);
        const ControlPointBox box(p);
        auto gap = [](double v, double lo, double hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0; };
        const double dx = gap(o.x, box.min.x, box.max.x);
        const double dy = gap(o.y, box.min.y, box.max.y);
        const double dz = gap(o.z, box.min.z, box.max.z);
        return SafeLowerBound(std::sqrt(dx * dx + dy * dy + dz * dz), box.Scale() + pointScale);
    };
    auto search = [&](int i, float& bestTime) {
        const std::array<Vector3, 4> p = curve.GetSegmentControlPoints(i);
        float minSqrDist = std::numeric_limits<float>::max();
        // A distance that is not a number compares false and is never recorded.
        auto checkIfIsNewBest = [&](float time) {
            const float sqrDist = (BezierCurve::PositionOnSegment(p, time) - point).SqrMagnitude();
            if (sqrDist < minSqrDist) {
                minSqrDist = sqrDist;
                bestTime = time;
            }
        };
        for (double t : NewtonsMethodFromEveryStart(GetSqrDistCoefs(p[0], p[1], p[2], p[3], point)))
            checkIfIsNewBest(engine::Mathf::Clamp01(static_cast<float>(t)));
        // Newton finds places where the slope is zero, which may be maxima or lie outside the
        // segment; the nearest point can be an end with a nonzero slope.
        checkIfIsNewBest(0);
        checkIfIsNewBest(1);
        return minSqrDist;
    };
    SearchNearestSegmentsFirst(curve.NumSegments(), lowerBound, search, resultSegmentIndex, resultTime);
}

}  // namespace Marrowby::Quillon
