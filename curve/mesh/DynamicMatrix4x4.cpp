/*
 * Builds the matrix of a path point's frame in two parts: an orientation from tangent and
 * reference, rolled by the curve's rotation profile, and then a translation to the point.
 */
#include "curve/mesh/DynamicMatrix4x4.h"

#include "curve/geometry/Curve3D.h"
#include "curve/mesh/IPointOnCurveProvider.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace Marrowby::Quillon {

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

Matrix4x4 DynamicMatrix4x4::GetMatrix(const Curve3D* curve) const {
    const PointOnCurve p = point->GetPointOnCurve();
    const float roll = curve ? curve->rotationSampler->GetValueAtDistance(p.distanceFromStartOfCurve,
                                                                          *curve->positionCurve, false)
                             : 0.0f;
    const Vector3 forward = p.tangent.Normalized();
    const Vector3 right = Vector3::Cross(p.reference, p.tangent).Normalized();
    // The columns are the images of the x, y and z axes. The second is rebuilt from the other two,
    // so the axes stay perpendicular even when the reference leans along the tangent.
    Matrix4x4 look = Matrix4x4::Identity();
    look.SetColumn(0, Vector4(right, 0));
    look.SetColumn(1, Vector4(Vector3::Cross(forward, right), 0));
    look.SetColumn(2, Vector4(forward, 0));
    const Matrix4x4 rolled = Matrix4x4::Rotate(engine::Quaternion::AngleAxis(roll, p.tangent)) * look;
    return Matrix4x4::Translate(p.position) * rolled;
}

}  // namespace Marrowby::Quillon
