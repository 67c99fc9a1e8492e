#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleTree.h"

namespace engine {

// Triangles as a hollow surface. It meets spheres, capsules and boxes, never another mesh. The
// world-space triangles and their tree are rebuilt when the triangles or the object's transform change,
// so a still track pays for them once.
class MeshCollider : public Collider {
public:
    // The surface in the object's local space: three indices into `vertices` per triangle.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

    Bounds bounds() const override;
    // The first touching triangle found.
    std::optional<ConvexGap> Touch(const Convex& shape) const override;
    // As Touch; `triangle` receives the index of the triangle found.
    std::optional<ConvexGap> Touch(const Convex& shape, int& triangle) const;
    // Whether `shape` touches the surface at all, trying first the triangle `triangle` (one that touched
    // lately, or -1), which then receives a touching triangle. Whenever that one still touches, Touch
    // would find one too, so the answer is Touch's while its triangle is not needed.
    bool Touches(const Convex& shape, int& triangle) const;

    // The triangles in world space as they stand now.
    const TriangleTree& Triangles() const;

protected:
    std::optional<Convex> ShapeIn(const Matrix4x4&) const override { return std::nullopt; }

private:
    // Of the triangles that share a corner with `triangle` and are not apart from `shape`, the one that
    // `shape` stands over most, or -1.
    int LikeliestNeighbour(const Convex& shape, const Bounds& near, int triangle) const;

    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t version_ = 0;  // moves on every SetTriangles
    // The triangles that share a vertex with triangle t: neighbours_[neighbourEnds_[t - 1] ..
    // neighbourEnds_[t]) (from 0 for the first).
    std::vector<int> neighbourEnds_, neighbours_;

    mutable TriangleTree tree_;
    mutable bool built_ = false;
    mutable uint64_t builtVersion_ = 0;
    mutable Matrix4x4 builtMatrix_;
};

}  // namespace engine
