/*
 * Builds a tree of boxes over a triangle list, along with the box and plane data of each triangle.
 * Build fills the per-triangle arrays first, then Split divides order_ recursively. The corners
 * stay where they were given; only the indices in order_ move, so triangle numbers keep their
 * meaning for callers.
 */
#include "engine/physics/TriangleTree.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

constexpr int LEAF_SIZE = 4;

TriangleTree::Facet FacetOf(const Vector3* c) {
    TriangleTree::Facet f;
    f.normal = Vector3::Cross(c[1] - c[0], c[2] - c[0]).Normalized();
    f.offset = Vector3::Dot(f.normal, c[0]);
    for (int k = 0; k < 3; ++k) {
        Vector3 out = Vector3::Cross(c[(k + 1) % 3] - c[k], f.normal).Normalized();
        // The third corner lies on the inner side of its edge, so a direction that leans towards
        // it is turned round.
        if (Vector3::Dot(out, c[(k + 2) % 3] - c[k]) > 0) out = -out;
        f.outward[k] = out;
        f.reach[k] = std::max({Vector3::Dot(out, c[0]), Vector3::Dot(out, c[1]), Vector3::Dot(out, c[2])});
    }
    return f;
}

}  // namespace

void TriangleTree::Build(std::vector<Vector3> corners) {
    corners_ = std::move(corners);
    // Drops one or two leftover corners: 11 corners give 3 triangles.
    corners_.resize(corners_.size() / 3 * 3);
    boxes_.clear();
    facets_.clear();
    boxes_.reserve(triangleCount());
    facets_.reserve(triangleCount());
    for (int t = 0; t < triangleCount(); ++t) {
        const Vector3* c = &corners_[3 * t];
        boxes_.push_back(
            Box{Vector3::Min(Vector3::Min(c[0], c[1]), c[2]), Vector3::Max(Vector3::Max(c[0], c[1]), c[2])});
        facets_.push_back(FacetOf(c));
    }
    order_.resize(triangleCount());
    std::iota(order_.begin(), order_.end(), 0);
    nodes_.clear();
    if (order_.empty()) return;
    // Median splits keep the depth near log2(n / LEAF_SIZE), far inside the query stack.
    nodes_.reserve(2 * order_.size() / LEAF_SIZE + 1);
    nodes_.emplace_back();
    Split(0, 0, static_cast<int>(order_.size()));
}

// Needs at least one triangle, since the box starts from the first one's corner. Nodes are reached
// by index throughout because emplace_back may move the vector.
void TriangleTree::Split(int node, int first, int count) {
    Vector3 min = corners_[3 * order_[first]], max = min;
    Vector3 centroidMin(Mathf::INF, Mathf::INF, Mathf::INF), centroidMax = -centroidMin;
    auto centroid = [&](int t) {
        return (corners_[3 * t] + corners_[3 * t + 1] + corners_[3 * t + 2]) / 3.0f;
    };
    for (int i = first; i < first + count; ++i) {
        int t = order_[i];
        for (int k = 0; k < 3; ++k) {
            min = Vector3::Min(min, corners_[3 * t + k]);
            max = Vector3::Max(max, corners_[3 * t + k]);
        }
        centroidMin = Vector3::Min(centroidMin, centroid(t));
        centroidMax = Vector3::Max(centroidMax, centroid(t));
    }
    nodes_[node].min = min;
    nodes_[node].max = max;
    if (count <= LEAF_SIZE) {
        nodes_[node].first = first;
        nodes_[node].count = count;
        return;
    }
    // Cuts across the axis where the centroids, not the boxes, spread widest.
    Vector3 spread = centroidMax - centroidMin;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    int half = count / 2;
    // Partitions around the median without a full sort. Ten triangles split 5 and 5, then each
    // half 2 and 3, which gives four leaves.
    std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                     [&](int a, int b) { return centroid(a)[axis] < centroid(b)[axis]; });
    // Both children are added before either is split, so they stay neighbours and one index finds
    // both.
    int children = static_cast<int>(nodes_.size());
    nodes_[node].first = children;
    nodes_[node].count = 0;
    nodes_.emplace_back();
    nodes_.emplace_back();
    Split(children, first, half);
    Split(children + 1, first + half, count - half);
}

Bounds TriangleTree::bounds() const {
    if (nodes_.empty()) return {};
    return Bounds::FromMinMax(nodes_[0].min, nodes_[0].max);
}

}  // namespace engine
