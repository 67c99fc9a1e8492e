#include "engine/physics/MeshCollider.h"

#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"

namespace engine {

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("MeshCollider::SetTriangles: " + std::to_string(indices.size()) +
                                    " indices are not whole triangles");
    for (uint32_t index : indices)
        if (index >= vertices.size())
            throw std::invalid_argument("MeshCollider::SetTriangles: index " + std::to_string(index) +
                                        " is past the " + std::to_string(vertices.size()) + " vertices");
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++version_;
}

const TriangleTree& MeshCollider::Triangles() const {
    Matrix4x4 m = transform().localToWorldMatrix();
    if (built_ && builtVersion_ == version_ && m == builtMatrix_) return tree_;

    std::vector<Vector3> corners;
    corners.reserve(indices_.size());
    for (uint32_t index : indices_) corners.push_back(m.MultiplyPoint3x4(vertices_[index]));
    tree_.Build(std::move(corners));
    builtVersion_ = version_;
    builtMatrix_ = m;
    built_ = true;
    return tree_;
}

Bounds MeshCollider::bounds() const {
    const TriangleTree& tree = Triangles();
    if (tree.triangleCount() == 0) return Bounds{transform().position(), Vector3::zero()};
    return tree.bounds();
}

namespace {

// The box within which triangles may touch `shape`.
Bounds NearBox(const Convex& shape) {
    Bounds box = shape.bounds();
    box.Expand(2 * Mathf::EPSILON);
    return box;
}

std::optional<ConvexGap> TouchTriangle(const Convex& shape, const Convex& triangle) {
    // Most triangles near a shape lie wholly on one side of it: their plane tells at once.
    Vector3 n =
        Vector3::Cross(triangle.points[1] - triangle.points[0], triangle.points[2] - triangle.points[0])
            .Normalized();
    float plane = Vector3::Dot(n, triangle.points[0]);
    float reach = shape.radius + Mathf::EPSILON;
    if (Vector3::Dot(n, shape.CoreSupport(n)) + reach < plane ||
        Vector3::Dot(n, shape.CoreSupport(-n)) - reach > plane)
        return std::nullopt;
    ConvexGap gap = ConvexClosest(shape, triangle);
    if (gap.distance > Mathf::EPSILON) return std::nullopt;
    return gap;
}

}  // namespace

std::optional<ConvexGap> MeshCollider::Touch(const Convex& shape) const {
    int triangle;
    return Touch(shape, triangle);
}

std::optional<ConvexGap> MeshCollider::Touch(const Convex& shape, int& triangle) const {
    const TriangleTree& tree = Triangles();
    std::optional<ConvexGap> touch;
    tree.Query(NearBox(shape), [&](int t) {
        touch = TouchTriangle(shape, tree.Triangle(t));
        if (!touch) return true;
        triangle = t;
        return false;
    });
    return touch;
}

bool MeshCollider::Touches(const Convex& shape, int& triangle) const {
    const TriangleTree& tree = Triangles();
    // The query would visit this triangle, unless it met another touching one first.
    if (triangle >= 0 && triangle < tree.triangleCount() && tree.TriangleOverlaps(triangle, NearBox(shape)) &&
        TouchTriangle(shape, tree.Triangle(triangle)))
        return true;
    return Touch(shape, triangle).has_value();
}

}  // namespace engine
