#pragma once

#include <array>

#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

class BezierCurve;
class TransformBlob;

// The (segment, time) of a path nearest to an infinite line, such as a pick ray: the squared distance
// between the line and each exact cubic is minimised by two-dimensional Newton runs from fixed starts.
class ClosestPointOnCurveToLine {
public:
    static constexpr int linePoints = 1;   // line starts l / 1 for l = 0..1
    static constexpr int curvePoints = 5;  // curve starts m / 5 for m = 0..5
    static constexpr int newtonsMethodIterations = 15;
    static constexpr int startCount = (linePoints + 1) * (curvePoints + 1);  // Newton runs per segment

    struct Vec2 {
        double x, y;
        friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    };

    struct Matrix2x2 {
        double m00, m01, m10, m11;
        // In place, without any test of the determinant.
        void Inverse() {
            const double det = m00 * m11 - m01 * m10;
            *this = {m11 / det, -m01 / det, -m10 / det, m00 / det};
        }
        Vec2 operator*(Vec2 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
    };

    // Gradient and Hessian of f(s, t) = |L(s) - B(t)|^2 by monomial of the line parameter s and the
    // curve time t (`_st` multiplies s t, `_stt` s t^2).
    struct Coefs {
        double hessianUpperLeft_constant;
        double hessianDiagonal_constant, hessianDiagonal_t, hessianDiagonal_t2;
        double hessianLowerRight_constant, hessianLowerRight_t, hessianLowerRight_t2, hessianLowerRight_t3,
            hessianLowerRight_t4, hessianLowerRight_s, hessianLowerRight_st;
        double sDiff_constant, sDiff_t, sDiff_t2, sDiff_t3, sDiff_s;
        double tDiff_constant, tDiff_t, tDiff_t2, tDiff_t3, tDiff_t4, tDiff_t5, tDiff_s, tDiff_st, tDiff_stt;
    };

    // The line through `lineStart` and `lineEnd`, in the space `blob` maps the path into, or in the
    // path's local space without a blob. Segment -1 and time 0 when no candidate was finite.
    static void GetClosestPointToLine(const BezierCurve& curve, engine::Vector3 lineStart,
                                      engine::Vector3 lineEnd, int& resultSegmentIndex, float& resultTime,
                                      const TransformBlob* blob);

    static Coefs GetCoefs(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                          engine::Vector3 l0, engine::Vector3 l1);
    // Exactly newtonsMethodIterations steps on the gradient, unclamped.
    static Vec2 NewtonsMethod(Vec2 initial, const Coefs& coefs);
    // NewtonsMethod from each start (l / linePoints, m / curvePoints), l outer, the same steps run side
    // by side.
    static std::array<Vec2, startCount> NewtonsMethodFromEveryStart(const Coefs& coefs);

private:
    static Vec2 NewtonStep(Vec2 st, const Coefs& c) {
        const double s = st.x;
        const double t = st.y;
        const double diagonal =
            c.hessianDiagonal_constant + c.hessianDiagonal_t * t + c.hessianDiagonal_t2 * t * t;
        Matrix2x2 hessian{c.hessianUpperLeft_constant, diagonal, diagonal,
                          c.hessianLowerRight_constant + c.hessianLowerRight_t * t +
                              c.hessianLowerRight_t2 * t * t + c.hessianLowerRight_t3 * t * t * t +
                              c.hessianLowerRight_t4 * t * t * t * t + c.hessianLowerRight_s * s +
                              c.hessianLowerRight_st * s * t};
        hessian.Inverse();
        const Vec2 gradient{
            c.sDiff_constant + c.sDiff_t * t + c.sDiff_t2 * t * t + c.sDiff_t3 * t * t * t + c.sDiff_s * s,
            c.tDiff_constant + c.tDiff_t * t + c.tDiff_t2 * t * t + c.tDiff_t3 * t * t * t +
                c.tDiff_t4 * t * t * t * t + c.tDiff_t5 * t * t * t * t * t + c.tDiff_s * s +
                c.tDiff_st * s * t + c.tDiff_stt * s * t * t};
        return st - hessian * gradient;
    }
};

}  // namespace Marrowby::Quillon
