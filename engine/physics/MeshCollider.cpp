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
            for (uint32_t index : sharedMesh->GetTriangles(s))
                corners.push_back(m.MultiplyPoint3x4(vertices[index]));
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
    std::optional<ConvexGap> touch;
    tree.Query(box, [&](int t) {
        Convex triangle = tree.Triangle(t);
        // Most triangles near a shape lie wholly on one side of it: their plane tells at once.
        Vector3 n =
            Vector3::Cross(triangle.points[1] - triangle.points[0], triangle.points[2] - triangle.points[0])
                .Normalized();
        float plane = Vector3::Dot(n, triangle.points[0]);
        float reach = shape.radius + Mathf::Epsilon;
        if (Vector3::Dot(n, shape.CoreSupport(n)) + reach < plane ||
            Vector3::Dot(n, shape.CoreSupport(-n)) - reach > plane)
            return true;
        ConvexGap gap = ConvexClosest(shape, triangle);
        if (gap.distance > Mathf::Epsilon) return true;
        touch = gap;
        return false;
    });
    return touch;
}

}  // namespace engine
