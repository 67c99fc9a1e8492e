#include "curve/geometry/ClosestPointOnCurve.h"

#include <limits>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Double3.h"
#include "curve/geometry/Utils.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Vector3;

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

double ClosestPointOnCurve::NewtonsMethod(double initial, const Coefs& c) {
    double t = initial;
    for (int i = 0; i < newtonsMethodIterations; ++i) {
        const double first = ((((c.aDer * t + c.bDer) * t + c.cDer) * t + c.dDer) * t + c.eDer) * t + c.fDer;
        const double second = (((c.aDer2 * t + c.bDer2) * t + c.cDer2) * t + c.dDer2) * t + c.eDer2;
        t -= first / second;
    }
    return t;
}

void ClosestPointOnCurve::GetClosestPoint(const BezierCurve& curve, Vector3 point, int& resultSegmentIndex,
                                          float& resultTime) {
    float minSqrDist = std::numeric_limits<float>::max();
    int bestSegmentIndex = -1;
    float bestTime = 0;
    // A distance that is not a number compares false and is never recorded.
    auto checkIfIsNewBest = [&](int segmentIndex, float time) {
        const float sqrDist = (curve.SolvePositionAtTime(3 * segmentIndex, 4, time) - point).SqrMagnitude();
        if (sqrDist < minSqrDist) {
            minSqrDist = sqrDist;
            bestSegmentIndex = segmentIndex;
            bestTime = time;
        }
    };

    const int n = static_cast<int>(curve.PointGroups.size());
    const int segments = curve.NumSegments();
    for (int i = 0; i < segments; ++i) {
        const PointGroup& from = *curve.PointGroups[static_cast<size_t>(i)];
        const PointGroup& to = *curve.PointGroups[static_cast<size_t>(Utils::ModInt(i + 1, n))];
        const Coefs coefs = GetSqrDistCoefs(from.GetPositionLocal(PointGroupIndex::Position, false),
                                            from.GetPositionLocal(PointGroupIndex::RightTangent, false),
                                            to.GetPositionLocal(PointGroupIndex::LeftTangent, false),
                                            to.GetPositionLocal(PointGroupIndex::Position, false), point);
        for (int j = 0; j <= pointCount; ++j) {
            const float start = static_cast<float>(j) / static_cast<float>(pointCount);
            const double t = NewtonsMethod(start, coefs);
            checkIfIsNewBest(i, engine::Mathf::Clamp01(static_cast<float>(t)));
        }
        checkIfIsNewBest(i, 0);
        checkIfIsNewBest(i, 1);
    }
    resultSegmentIndex = bestSegmentIndex;
    resultTime = bestTime;
}

}  // namespace Marrowby::Quillon
