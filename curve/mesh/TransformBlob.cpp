/*
 * Maps points and directions from a curve's space to world space, and points back again. Bake
 * stores the inner matrix and its inverse, and the mappings read only those stored copies, while
 * the base transform is consulted on each call.
 */
#include "curve/mesh/TransformBlob.h"

#include <stdexcept>

#include "engine/core/Transform.h"

namespace Marrowby::Quillon {

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

namespace {

// Drops w without dividing by it, so the result is a true point only if the matrix leaves w at 1.
Vector3 FirstThree(const Vector4& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

TransformBlob::TransformBlob(const engine::Transform& baseTransform,
                             std::optional<DynamicMatrix4x4> additionalTransform, const Curve3D* curve)
    : _baseTransform(&baseTransform), _additionalTransform(additionalTransform), curve_(curve) {}

void TransformBlob::Bake() {
    if (!_additionalTransform) return;
    _additionalMatrix = _additionalTransform->GetMatrix(curve_);
    _additionalMatrixInverse = _additionalMatrix->Inverse();
}

const Matrix4x4& TransformBlob::Baked(const std::optional<Matrix4x4>& matrix) const {
    if (!matrix)
        throw std::logic_error("TransformBlob: the inner frame has not been baked (call Bake first)");
    return *matrix;
}

Vector3 TransformBlob::TransformPoint(Vector3 point) const {
    if (_additionalTransform) point = FirstThree(Baked(_additionalMatrix) * ToHomo(point));
    return _baseTransform->TransformPoint(point);
}

Vector3 TransformBlob::TransformDirection(Vector3 direction) const {
    // With w = 0 the matrix's translation adds nothing, though any scale in it still changes the
    // direction's length.
    if (_additionalTransform) direction = FirstThree(Baked(_additionalMatrix) * ToHomoDirection(direction));
    return _baseTransform->TransformDirection(direction);
}

Vector3 TransformBlob::InverseTransformPoint(Vector3 point) const {
    // The inverse undoes the chain in reverse order: base transform first, then the inner frame.
    const Vector3 local = _baseTransform->InverseTransformPoint(point);
    if (!_additionalTransform) return local;
    return FirstThree(Baked(_additionalMatrixInverse) * ToHomo(local));
}

}  // namespace Marrowby::Quillon
