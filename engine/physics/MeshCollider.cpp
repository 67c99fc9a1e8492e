#include "engine/physics/MeshCollider.h"

#include "engine/core/Transform.h"

namespace engine {

const TriangleTree& MeshCollider::Triangles() const {
    Matrix4x4 m = transform().localToWorldMatrix();
    // The weak handle tells a new mesh from a freed one that had the same address.
    bool sameMesh = sharedMesh ? builtWithMesh_ && builtMesh_.lock() == sharedMesh &&
                                     sharedMesh->version() == builtVersion_
                               : !builtWithMesh_;
    if (built_ && sameMesh && m == builtMatrix_) return tree_;

    std::vector<Vector3> corners;
    if (sharedMesh) {
        const std::vector<Vector3>& vertices = sharedMesh->vertices();
        for (int s = 0; s < sharedMesh->subMeshCount(); ++s)
            for (uint32_t index : sharedMesh->GetTriangles(s)) corners.push_back(m.MultiplyPoint3x4(vertices[index]));
        builtVersion_ = sharedMesh->version();
    }
    tree_.Build(std::move(corners));
    builtMesh_ = sharedMesh;
    builtMatrix_ = m;
    built_ = true;
    builtWithMesh_ = sharedMesh != nullptr;
    return tree_;
}

Bounds MeshCollider::bounds() const {
    const TriangleTree& tree = Triangles();
    if (tree.triangleCount() == 0) return Bounds{transform().position(), Vector3::zero()};
    return tree.bounds();
}

std::optional<ConvexGap> MeshCollider::Touch(const Convex& shape) const {
    const TriangleTree& tree = Triangles();
    Bounds box = shape.bounds();
    box.Expand(2 * Mathf::Epsilon);
    std::optional<ConvexGap> nearest;
    tree.Query(box, [&](int t) {
        ConvexGap gap = ConvexClosest(shape, tree.Triangle(t));
        if (gap.distance <= Mathf::Epsilon && (!nearest || gap.distance < nearest->distance)) nearest = gap;
    });
    return nearest;
}

}  // namespace engine
