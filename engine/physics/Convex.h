#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

// One convex piece in world space, described by its support function: the hull of up to three points,
// plus a sum of up to four symmetric half-axes (a box, or the path of a sweep), plus a ball. A sphere
// is a point with a radius, a capsule a point and one half-axis with a radius, a box a point and three
// half-axes, a mesh triangle three points. Plain data, cheap to copy.
struct Convex {
    static constexpr int MAX_POINTS = 3;
    static constexpr int MAX_HALF_AXES = 4;

    Vector3 points[MAX_POINTS];
    int pointCount = 1;
    Vector3 halfAxes[MAX_HALF_AXES];
    int halfAxisCount = 0;
    float radius = 0;

    static Convex Sphere(const Vector3& center, float radius);
    // A capsule whose segment runs from center - halfSegment to center + halfSegment.
    static Convex Capsule(const Vector3& center, const Vector3& halfSegment, float radius);
    // A box (or the parallelepiped a skewed transform makes of it) from its center and half edges.
    static Convex Box(const Vector3& center, const Vector3& halfX, const Vector3& halfY,
                      const Vector3& halfZ);
    static Convex Triangle(const Vector3& a, const Vector3& b, const Vector3& c);

    // The volume this shape covers while it moves by `displacement` from where it is now. A box that
    // already uses every half-axis cannot be swept twice; sweeping by (nearly) nothing changes nothing.
    Convex Swept(const Vector3& displacement) const;
    // Whether Swept(displacement) is the shape as it is.
    bool SweepLeavesAsIs(const Vector3& displacement) const {
        return displacement.SqrMagnitude() <= Mathf::EPSILON * Mathf::EPSILON ||
               halfAxisCount == MAX_HALF_AXES;
    }
    // The point of the core (the shape without its ball) farthest along `direction`. Inline: contact
    // searches call it more than anything else.
    Vector3 CoreSupport(const Vector3& direction) const {
        int best = 0;
        float farthest = Vector3::Dot(points[0], direction);
        for (int i = 1; i < pointCount; ++i)
            if (float along = Vector3::Dot(points[i], direction); along > farthest)
                best = i, farthest = along;
        Vector3 support = points[best];
        for (int i = 0; i < halfAxisCount; ++i)
            support += Vector3::Dot(halfAxes[i], direction) >= 0 ? halfAxes[i] : -halfAxes[i];
        return support;
    }
    Vector3 Center() const;
    Bounds bounds() const;
};

// The closest points of two shapes. `distance` is the gap between their surfaces; Mathf::EPSILON or less
// means they touch, like two positions that close are the same position. When the cores themselves overlap
// the distance is only known to be at most
// -(a.radius + b.radius) and the points are the centres of the shapes.
struct ConvexGap {
    float distance = 0;
    Vector3 pointOnA, pointOnB;
    // Unit direction from b towards a at the contact.
    Vector3 normal;
};

// Distance between two convex shapes (GJK on the cores, then the radii taken off).
ConvexGap ConvexClosest(const Convex& a, const Convex& b);

// Whether ConvexClosest(a, b) would find them touching, always with its answer; it stops as soon as the
// answer is known.
bool ConvexTouch(const Convex& a, const Convex& b);

}  // namespace engine
