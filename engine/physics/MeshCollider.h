#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleTree.h"
#include "engine/render/Mesh.h"

namespace engine {

// The triangles of a mesh (every sub-mesh) as a hollow surface. It meets spheres, capsules and boxes,
// never another mesh. The world-space triangles and their tree are rebuilt when the mesh, its version or
// the object's transform changes, so a still track pays for them once.
class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;

    Bounds bounds() const override;
    std::optional<Convex> WorldConvex() const override { return std::nullopt; }
    // The first touching triangle found.
    std::optional<ConvexGap> Touch(const Convex& shape) const override;

    // The triangles in world space as they stand now.
    const TriangleTree& Triangles() const;

private:
    mutable TriangleTree tree_;
    mutable bool built_ = false;
    mutable bool builtWithMesh_ = false;
    mutable std::weak_ptr<const Mesh> builtMesh_;
    mutable uint64_t builtVersion_ = 0;
    mutable Matrix4x4 builtMatrix_;
};

}  // namespace engine
