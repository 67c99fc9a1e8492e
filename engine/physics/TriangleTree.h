#pragma once

#include <algorithm>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Convex.h"

namespace engine {

// A bounding-volume tree over triangles, so that a query against a big mesh (the track) looks at the
// few triangles near the query box only.
class TriangleTree {
public:
    // What a contact test needs of a triangle besides its corners, derived once when the tree is built.
    struct Facet {
        Vector3 normal;  // unit, by the winding; zero for a sliver
        float offset;    // of the plane along the normal
        // Unit directions in the plane out of each edge (from corner k to k + 1), and how far the
        // triangle reaches along each.
        Vector3 outward[3];
        float reach[3];
    };

    // Three corners per triangle.
    void Build(std::vector<Vector3> corners);

    int triangleCount() const { return static_cast<int>(corners_.size() / 3); }
    Convex Triangle(int index) const {
        return Convex::Triangle(corners_[3 * index], corners_[3 * index + 1], corners_[3 * index + 2]);
    }
    const Facet& facet(int index) const { return facets_[index]; }
    // Around every triangle; empty at the origin when there are none.
    Bounds bounds() const;

    // Whether the box around the triangle overlaps `box`: the test that Query makes of each triangle.
    bool TriangleOverlaps(int index, const Bounds& box) const {
        return TriangleOverlaps(index, box.Min(), box.Max());
    }

    // Calls visit(triangle index) for each triangle whose box overlaps `box`, until visit returns false.
    template <class Visit>
    void Query(const Bounds& box, Visit&& visit) const {
        if (nodes_.empty()) return;
        Vector3 min = box.Min(), max = box.Max();
        int stack[64];
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& node = nodes_[stack[--depth]];
            if (!Overlaps(node, min, max)) continue;
            if (node.count > 0) {
                for (int i = node.first; i < node.first + node.count; ++i)
                    if (TriangleOverlaps(order_[i], min, max) && !visit(order_[i])) return;
            } else {
                stack[depth++] = node.first;
                stack[depth++] = node.first + 1;
            }
        }
    }

private:
    // A leaf holds `count` triangles from order_[first]; an inner node has count 0 and its two children
    // at nodes_[first] and nodes_[first + 1].
    struct Node {
        Vector3 min, max;
        int first = 0, count = 0;
    };
    static bool Overlaps(const Node& n, const Vector3& min, const Vector3& max) {
        return n.min.x <= max.x && n.max.x >= min.x && n.min.y <= max.y && n.max.y >= min.y &&
               n.min.z <= max.z && n.max.z >= min.z;
    }
    bool TriangleOverlaps(int t, const Vector3& min, const Vector3& max) const {
        const Box& b = boxes_[t];
        for (int axis = 0; axis < 3; ++axis)
            if (b.min[axis] > max[axis] || b.max[axis] < min[axis]) return false;
        return true;
    }
    void Split(int node, int first, int count);

    struct Box {
        Vector3 min, max;
    };
    std::vector<Vector3> corners_;
    std::vector<Box> boxes_;  // around each triangle
    std::vector<Facet> facets_;
    std::vector<int> order_;
    std::vector<Node> nodes_;
};

}  // namespace engine
