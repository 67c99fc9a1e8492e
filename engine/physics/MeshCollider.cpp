/*
 * Tests convex shapes against a triangle surface in two stages: a world-space tree narrows the
 * surface to triangles near the shape, then a cheap plane test discards candidates before the
 * exact convex test. Storing new triangles also lists which triangles share a vertex, and moves a
 * version on so that the next query rebuilds the tree. Queries fetch the tree through one lazy
 * accessor, which fills mutable members even from const methods. The yes-or-no query reuses the
 * caller's last triangle and the neighbour lists to avoid searching the tree.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"

namespace engine {

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    // Both checks run before any member changes, so a throw leaves the old surface whole.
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

    // The triangles at each vertex, then for each triangle those at its three corners.
    size_t triangles = indices_.size() / 3;
    // A counting sort by vertex. For indices 0 1 2, 2 1 3 the running sums become 0 1 3 5 6, so
    // vertex 1 owns atVertex[1..3), which holds triangles 0 and 1.
    std::vector<int> atVertexEnds(vertices_.size() + 1, 0), atVertex(indices_.size());
    for (uint32_t index : indices_) ++atVertexEnds[index + 1];
    for (size_t v = 0; v < vertices_.size(); ++v) atVertexEnds[v + 1] += atVertexEnds[v];
    // The write cursors are a copy, because the loop below still needs the original range bounds.
    std::vector<int> filled(atVertexEnds.begin(), atVertexEnds.end() - 1);
    for (size_t i = 0; i < indices_.size(); ++i) atVertex[filled[indices_[i]]++] = static_cast<int>(i / 3);
    neighbourEnds_.assign(triangles, 0);
    neighbours_.clear();
    for (size_t t = 0; t < triangles; ++t) {
        // Duplicates are sought only from here on, within this triangle's own list: a triangle
        // across a shared edge turns up at two corners but is stored once.
        size_t first = neighbours_.size();
        for (int k = 0; k < 3; ++k) {
            uint32_t v = indices_[3 * t + k];
            for (int i = atVertexEnds[v]; i < atVertexEnds[v + 1]; ++i)
                if (atVertex[i] != static_cast<int>(t) &&
                    std::find(neighbours_.begin() + first, neighbours_.end(), atVertex[i]) ==
                        neighbours_.end())
                    neighbours_.push_back(atVertex[i]);
        }
        neighbourEnds_[t] = static_cast<int>(neighbours_.size());
    }
}

const TriangleTree& MeshCollider::Triangles() const {
    Matrix4x4 m = transform().localToWorldMatrix();
    // Both versions start at 0, so built_ is what forces the first build. The returned reference
    // is to the cached tree, which a later rebuild changes in place.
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
    // With no triangles there is no box to give, so an empty one at the object's position stands
    // in.
    if (tree.triangleCount() == 0) return Bounds{transform().position(), Vector3::zero()};
    return tree.bounds();
}

namespace {

// The box within which triangles may touch `shape`.
Bounds NearBox(const Convex& shape) {
    Bounds box = shape.bounds();
    // Touches count up to a gap of EPSILON, so an unwidened box could leave out a triangle that
    // just qualifies.
    box.Expand(2 * Mathf::EPSILON);
    return box;
}

// Whether the triangle's plane leaves `shape` wholly on one side of it, which is so for most triangles
// near a shape.
bool Apart(const Convex& shape, const TriangleTree::Facet& f) {
    // With offset 5 and radius 0.5, a core reaching 4 along the normal gets to 4.5 and is apart;
    // one reaching 4.6 gets to 5.1 and needs the exact test.
    float reach = shape.radius + Mathf::EPSILON;
    return Vector3::Dot(f.normal, shape.CoreSupport(f.normal)) + reach < f.offset ||
           Vector3::Dot(f.normal, shape.CoreSupport(-f.normal)) - reach > f.offset;
}

std::optional<ConvexGap> TouchTriangle(const Convex& shape, const TriangleTree& tree, int triangle) {
    if (Apart(shape, tree.facet(triangle))) return std::nullopt;
    ConvexGap gap = ConvexClosest(shape, tree.Triangle(triangle));
    if (gap.distance > Mathf::EPSILON) return std::nullopt;
    return gap;
}

bool TouchesTriangle(const Convex& shape, const TriangleTree& tree, int triangle) {
    return !Apart(shape, tree.facet(triangle)) && ConvexTouch(shape, tree.Triangle(triangle));
}

// How far the shape's lowest point (towards the plane) lies beyond the nearest edge of the triangle: the
// triangle that a resting shape stands on scores least.
float Beyond(const Convex& shape, const TriangleTree::Facet& f) {
    Vector3 lowest = shape.CoreSupport(-f.normal);
    float beyond = -Mathf::INF;
    // The largest of the three signed distances: -0.3, 0.2 and -1 give 0.2, past one edge, while a
    // point inside all three edges scores below zero.
    for (int k = 0; k < 3; ++k) beyond = std::max(beyond, Vector3::Dot(f.outward[k], lowest) - f.reach[k]);
    return beyond;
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
        // Returning true continues the query and false ends it, so `triangle` is written only on a
        // touch.
        touch = TouchTriangle(shape, tree, t);
        if (!touch) return true;
        triangle = t;
        return false;
    });
    return touch;
}

int MeshCollider::LikeliestNeighbour(const Convex& shape, const Bounds& near, int triangle) const {
    // Reads the cached tree directly, so the caller must have called Triangles() first and checked
    // that `triangle` is in range.
    const TriangleTree& tree = tree_;
    int likeliest = -1;
    float least = Mathf::INF;
    for (int i = triangle > 0 ? neighbourEnds_[triangle - 1] : 0; i < neighbourEnds_[triangle]; ++i) {
        int t = neighbours_[i];
        if (!tree.TriangleOverlaps(t, near) || Apart(shape, tree.facet(t))) continue;
        // The first candidate is taken whatever its score, and a tie keeps the earlier one.
        if (float beyond = Beyond(shape, tree.facet(t)); likeliest < 0 || beyond < least) {
            likeliest = t;
            least = beyond;
        }
    }
    return likeliest;
}

bool MeshCollider::Touches(const Convex& shape, int& triangle) const {
    const TriangleTree& tree = Triangles();
    Bounds near = NearBox(shape);
    // Any touching triangle answers (one the query would visit), so the likeliest are tried first: the
    // one that touched last, then the neighbour that the shape has moved over, then the likeliest of
    // all, and the rest only when these fail.
    if (triangle >= 0 && triangle < tree.triangleCount()) {
        // An index remembered from an older surface does no harm here, since the triangle is
        // tested afresh.
        if (tree.TriangleOverlaps(triangle, near) && TouchesTriangle(shape, tree, triangle)) return true;
        if (int next = LikeliestNeighbour(shape, near, triangle);
            next >= 0 && ConvexTouch(shape, tree.Triangle(next))) {
            triangle = next;
            return true;
        }
    }
    int likeliest = -1;
    float least = Mathf::INF;
    // This pass visits every candidate but runs only the cheap tests, leaving a single exact test
    // for the best one.
    tree.Query(near, [&](int t) {
        if (Apart(shape, tree.facet(t))) return true;
        if (float beyond = Beyond(shape, tree.facet(t)); likeliest < 0 || beyond < least) {
            likeliest = t;
            least = beyond;
        }
        return true;
    });
    // Every candidate was apart from the shape, so none can touch; `triangle` keeps its old value,
    // as on any false result.
    if (likeliest < 0) return false;
    if (ConvexTouch(shape, tree.Triangle(likeliest))) {
        triangle = likeliest;
        return true;
    }
    bool touches = false;
    // The best candidate scored well but missed, so the others get the exact test until one
    // touches.
    tree.Query(near, [&](int t) {
        if (t == likeliest || !TouchesTriangle(shape, tree, t)) return true;
        triangle = t;
        touches = true;
        return false;
    });
    return touches;
}

}  // namespace engine
