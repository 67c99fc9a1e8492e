#pragma once

#include <array>

#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

class BezierCurve;

// The (segment, time) of a path nearest to a point, found on the exact cubics: the squared distance
// of each segment is a sextic in double precision, minimised by Newton runs from fixed starts, with
// both segment ends as extra candidates.
class ClosestPointOnCurve {
public:
    static constexpr int pointCount = 6;  // starts j / 6 for j = 0..6
    static constexpr int newtonsMethodIterations = 15;

    // S(t) = a t^6 + ... + g, and its first and second derivatives.
    struct Coefs {
        double a, b, c, d, e, f, g;
        double aDer, bDer, cDer, dDer, eDer, fDer;
        double aDer2, bDer2, cDer2, dDer2, eDer2;
    };

    // `point` in the path's local space. A path without segments gives segment -1 and time 0. Ties keep
    // the earliest candidate, so a point on a joint gets the earlier segment at time 1.
    static void GetClosestPoint(const BezierCurve& curve, engine::Vector3 point, int& resultSegmentIndex,
                                float& resultTime);

    static Coefs GetSqrDistCoefs(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                 engine::Vector3 p3, engine::Vector3 o);
    // Exactly newtonsMethodIterations steps on S'(t) = 0, unclamped and unguarded.
    static double NewtonsMethod(double initial, const Coefs& coefs);
    // NewtonsMethod from each start j / pointCount (a float widened), the same steps run side by side.
    static std::array<double, pointCount + 1> NewtonsMethodFromEveryStart(const Coefs& coefs);

private:
    static double NewtonStep(double t, const Coefs& c) {
        const double first = ((((c.aDer * t + c.bDer) * t + c.cDer) * t + c.dDer) * t + c.eDer) * t + c.fDer;
        const double second = (((c.aDer2 * t + c.bDer2) * t + c.cDer2) * t + c.dDer2) * t + c.eDer2;
        return t - first / second;
    }
};

}  // namespace Marrowby::Quillon
