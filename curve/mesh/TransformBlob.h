#pragma once

#include <optional>

#include "curve/mesh/DynamicMatrix4x4.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
class Transform;
}

namespace Marrowby::Quillon {

class Curve3D;

// The chain of transforms from a curve's own space to world space: an optional inner frame (a point on
// the main path, baked into a matrix) and then an object's transform, read live. Main thread only.
class TransformBlob {
public:
    TransformBlob(const engine::Transform& baseTransform, std::optional<DynamicMatrix4x4> additionalTransform,
                  const Curve3D* curve);

    // Computes the inner matrix and its inverse from the inner link's point as it is now. Call it
    // before the mappings when there is an inner link, and again after the point has moved.
    void Bake();

    // Point through the inner frame, then the base transform (scale, rotation, translation).
    engine::Vector3 TransformPoint(engine::Vector3 point) const;
    // Direction through the inner frame, then the base rotation only.
    engine::Vector3 TransformDirection(engine::Vector3 direction) const;
    engine::Vector3 InverseTransformPoint(engine::Vector3 point) const;

    static engine::Vector4 ToHomo(engine::Vector3 vect) { return {vect, 1}; }
    static engine::Vector4 ToHomoDirection(engine::Vector3 vect) { return {vect, 0}; }

private:
    // The baked matrix, or std::logic_error when Bake has not run.
    const engine::Matrix4x4& Baked(const std::optional<engine::Matrix4x4>& matrix) const;

    const engine::Transform* _baseTransform;
    std::optional<DynamicMatrix4x4> _additionalTransform;
    std::optional<engine::Matrix4x4> _additionalMatrix;
    std::optional<engine::Matrix4x4> _additionalMatrixInverse;
    const Curve3D* curve_;
};

}  // namespace Marrowby::Quillon
