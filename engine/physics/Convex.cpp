/*
 * Builds convex shapes and measures the gap between two of them by searching the Minkowski
 * difference of their cores for its point nearest the origin. Descend adds one support point at a
 * time to a simplex, and Reduce trims that to the part nearest the origin. The radii stay out of
 * the simplex and are subtracted from the core distance. ConvexClosest turns the final weights
 * into contact points, while ConvexTouch needs only the outcome and the length of v. Both search
 * relative to a's centre, which ConvexClosest adds back to its points.
 */
#include "engine/physics/Convex.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine {

Convex Convex::Sphere(const Vector3& center, float radius) {
    Convex c;
    c.points[0] = center;
    c.radius = radius;
    return c;
}

Convex Convex::Capsule(const Vector3& center, const Vector3& halfSegment, float radius) {
    Convex c = Sphere(center, radius);
    c.halfAxes[0] = halfSegment;
    c.halfAxisCount = 1;
    return c;
}

Convex Convex::Box(const Vector3& center, const Vector3& halfX, const Vector3& halfY, const Vector3& halfZ) {
    Convex c = Sphere(center, 0);
    c.halfAxes[0] = halfX;
    c.halfAxes[1] = halfY;
    c.halfAxes[2] = halfZ;
    c.halfAxisCount = 3;
    return c;
}

Convex Convex::Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Convex t;
    t.points[0] = a;
    t.points[1] = b;
    t.points[2] = c;
    t.pointCount = 3;
    return t;
}

// Moving by d adds the segment from 0 to d, written as a shift by d/2 plus a half-axis of d/2. A
// sphere at x = 0 moved by 4 gets its point at x = 2 and a half-axis of 2, so its core runs from 0
// to 4. The early return also keeps the new half-axis inside the array.
Convex Convex::Swept(const Vector3& displacement) const {
    if (SweepLeavesAsIs(displacement)) return *this;
    Convex swept = *this;
    Vector3 half = displacement * 0.5f;
    for (int i = 0; i < pointCount; ++i) swept.points[i] += half;
    swept.halfAxes[swept.halfAxisCount++] = half;
    return swept;
}

// Half-axes are symmetric and so do not shift the mean of the points.
Vector3 Convex::Center() const {
    Vector3 sum;
    for (int i = 0; i < pointCount; ++i) sum += points[i];
    return sum / static_cast<float>(pointCount);
}

Bounds Convex::bounds() const {
    Vector3 min = points[0], max = points[0];
    for (int i = 1; i < pointCount; ++i) {
        min = Vector3::Min(min, points[i]);
        max = Vector3::Max(max, points[i]);
    }
    // Each half-axis counts with either sign, so its absolute components widen the box on both
    // sides.
    Vector3 reach(radius, radius, radius);
    for (int i = 0; i < halfAxisCount; ++i)
        reach += Vector3(std::fabs(halfAxes[i].x), std::fabs(halfAxes[i].y), std::fabs(halfAxes[i].z));
    return Bounds::FromMinMax(min - reach, max + reach);
}

namespace {

// A corner of the Minkowski difference a - b with the support points it came from.
struct Vertex {
    // w is a - b; a and b are kept so that the final weights can recover a point on each shape.
    Vector3 w, a, b;
};

// Up to four vertices with the weights of the point nearest the origin. Point() is meaningful only
// once the weights match the vertices, which after adding one takes a Reduce.
struct Simplex {
    Vertex v[4];
    float weight[4] = {};
    int count = 0;

    Vector3 Point() const {
        Vector3 p;
        for (int i = 0; i < count; ++i) p += v[i].w * weight[i];
        return p;
    }
    void Keep(std::initializer_list<std::pair<int, float>> kept) {
        // Copied first, so that the kept indices may come in any order without reading an
        // overwritten slot.
        Vertex old[4] = {v[0], v[1], v[2], v[3]};
        count = 0;
        for (auto [index, w] : kept) {
            v[count] = old[index];
            weight[count++] = w;
        }
    }
};

// Projects the origin onto the segment and clamps to its ends. From (-1, 1, 0) to (3, 1, 0), t = 4
// / 16 = 0.25, so the weights are 0.75 and 0.25 and the point is (0, 1, 0). A segment of no length
// keeps its first vertex.
void ClosestOnSegment(Simplex& s) {
    Vector3 a = s.v[0].w, ab = s.v[1].w - a;
    float length2 = ab.SqrMagnitude();
    float t = length2 > 0 ? -Vector3::Dot(a, ab) / length2 : 0;
    if (t <= 0) return s.Keep({{0, 1.0f}});
    if (t >= 1) return s.Keep({{1, 1.0f}});
    s.Keep({{0, 1 - t}, {1, t}});
}

// The Voronoi-region walk of a triangle, with the origin as the query point.
void ClosestOnTriangle(Simplex& s) {
    Vector3 a = s.v[0].w, b = s.v[1].w, c = s.v[2].w;
    Vector3 ab = b - a, ac = c - a;
    // Each pair of d values places the origin along ab and ac, as seen from a, then b, then c.
    float d1 = -Vector3::Dot(ab, a), d2 = -Vector3::Dot(ac, a);
    if (d1 <= 0 && d2 <= 0) return s.Keep({{0, 1.0f}});
    float d3 = -Vector3::Dot(ab, b), d4 = -Vector3::Dot(ac, b);
    if (d3 >= 0 && d4 <= d3) return s.Keep({{1, 1.0f}});
    // va, vb and vc are the unnormalized weights of a, b and c; one that is not positive puts the
    // origin's projection on or beyond the opposite edge.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float t = d1 / (d1 - d3);
        return s.Keep({{0, 1 - t}, {1, t}});
    }
    float d5 = -Vector3::Dot(ab, c), d6 = -Vector3::Dot(ac, c);
    if (d6 >= 0 && d5 <= d6) return s.Keep({{2, 1.0f}});
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float t = d2 / (d2 - d6);
        return s.Keep({{0, 1 - t}, {2, t}});
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        float t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return s.Keep({{1, 1 - t}, {2, t}});
    }
    float sum = va + vb + vc;
    if (sum <= 0) {
        // A flat triangle: its closest point is on the longest edge.
        int i = 0, j = 1;
        if ((c - a).SqrMagnitude() > (b - a).SqrMagnitude()) j = 2;
        if ((c - b).SqrMagnitude() > (s.v[j].w - s.v[i].w).SqrMagnitude()) i = 1, j = 2;
        // These weights are placeholders that ClosestOnSegment replaces.
        s.Keep({{i, 1.0f}, {j, 0.0f}});
        return ClosestOnSegment(s);
    }
    // The projection falls inside the triangle, so all three vertices stay.
    float v = vb / sum, w = vc / sum;
    s.weight[0] = 1 - v - w;
    s.weight[1] = v;
    s.weight[2] = w;
}

// False when the origin is inside the tetrahedron.
bool ClosestOnTetrahedron(Simplex& s) {
    // Each row lists a face's three corners, then the vertex opposite.
    static constexpr int faces[4][4] = {{0, 1, 2, 3}, {0, 3, 1, 2}, {0, 2, 3, 1}, {1, 3, 2, 0}};
    Simplex best;
    float bestDistance2 = Mathf::INF;
    for (const auto& f : faces) {
        Vector3 a = s.v[f[0]].w;
        Vector3 n = Vector3::Cross(s.v[f[1]].w - a, s.v[f[2]].w - a);
        Vector3 toOpposite = s.v[f[3]].w - a;
        // Both are distances from the face's plane scaled by the length of n. Only their signs are
        // compared, so the winding of the face does not matter.
        float origin = -Vector3::Dot(a, n), opposite = Vector3::Dot(toOpposite, n);
        // When the opposite vertex lies almost in the plane, its side means nothing, so the face
        // is examined regardless.
        bool flat = opposite * opposite <= 1e-10f * n.SqrMagnitude() * toOpposite.SqrMagnitude();
        if (!flat && origin * opposite >= 0) continue;  // the origin is on the inner side of this face
        Simplex face;
        face.v[0] = s.v[f[0]];
        face.v[1] = s.v[f[1]];
        face.v[2] = s.v[f[2]];
        face.count = 3;
        ClosestOnTriangle(face);
        float d2 = face.Point().SqrMagnitude();
        if (d2 < bestDistance2) bestDistance2 = d2, best = face;
    }
    if (bestDistance2 == Mathf::INF) return false;
    s = best;
    return true;
}

// Reduces the simplex to the smallest face that holds its point closest to the origin, with weights.
// False when the origin is inside.
bool Reduce(Simplex& s) {
    switch (s.count) {
        case 1:
            s.weight[0] = 1;
            return true;
        case 2:
            ClosestOnSegment(s);
            return true;
        case 3:
            ClosestOnTriangle(s);
            return true;
        default:
            return ClosestOnTetrahedron(s);
    }
}

enum class Search { Closest, Touch };
// Touch can come only from a touch search.
enum class Outcome { Closest, Overlap, Touch };

// GJK on the cores, relative to a's centre (`origin`), so that shapes far from the world origin keep
// their precision. Leaves the simplex and its closest point `v`; Overlap when the cores overlap. Each
// step only brings v closer, so a touch search stops (Touch) at the first v near enough for the finished
// search to find them touching as well.
Outcome Descend(const Convex& a, const Convex& b, const Vector3& origin, Search search, Simplex& s,
                Vector3& v) {
    Vector3 centerB = b.Center() - origin;
    auto support = [&](const Vector3& d) {
        Vertex vertex;
        vertex.a = a.CoreSupport(d) - origin;
        vertex.b = b.CoreSupport(-d) - origin;
        vertex.w = vertex.a - vertex.b;
        return vertex;
    };

    // Nearly coincident centres give no usable direction, so the search starts along x instead.
    s.v[0] = support(centerB == Vector3::zero() ? Vector3::right() : -centerB);
    s.weight[0] = 1;
    s.count = 1;
    v = s.v[0].w;
    // The largest squared vertex length so far, which makes the tolerances below relative to the
    // size of the shapes.
    float scale2 = v.SqrMagnitude();
    for (int iteration = 0; iteration < 64; ++iteration) {
        float v2 = v.SqrMagnitude();
        if (v2 <= 1e-12f * scale2) return Outcome::Overlap;
        // v lies in the core difference, so its length is never below the true core distance and
        // stopping early cannot report a false touch.
        if (search == Search::Touch && std::sqrt(v2) - a.radius - b.radius <= Mathf::EPSILON)
            return Outcome::Touch;
        Vertex w = support(-v);
        scale2 = std::max(scale2, w.w.SqrMagnitude());
        // No support point gets meaningfully closer than v: v is the closest point.
        if (v2 - Vector3::Dot(v, w.w) <= 1e-6f * v2) break;
        bool known = false;
        // A vertex already in the simplex brings no progress and would only flatten it.
        for (int i = 0; i < s.count; ++i) known = known || (s.v[i].w - w.w).SqrMagnitude() <= 1e-12f * scale2;
        if (known) break;
        // Worked on as a copy, so that a rejected step leaves s and v matching. A successful
        // Reduce leaves at most three vertices, so there is room for the fourth.
        Simplex next = s;
        next.v[next.count++] = w;
        if (!Reduce(next)) return Outcome::Overlap;
        Vector3 closer = next.Point();
        if (closer.SqrMagnitude() >= v2) break;  // rounding stalls the descent
        s = next;
        v = closer;
    }
    return Outcome::Closest;
}

}  // namespace

ConvexGap ConvexClosest(const Convex& a, const Convex& b) {
    Vector3 origin = a.Center();
    Simplex s;
    Vector3 v;
    if (Descend(a, b, origin, Search::Closest, s, v) == Outcome::Overlap) {
        Vector3 centerB = b.Center() - origin;
        // Points from b's centre to a's, with up as the fallback when they coincide.
        Vector3 normal = (-centerB).Normalized();
        return ConvexGap{-(a.radius + b.radius), origin, centerB + origin,
                         normal == Vector3::zero() ? Vector3::up() : normal};
    }

    Vector3 pa, pb;
    // The same weights applied to each shape's own support points give two core points whose
    // difference is v.
    for (int i = 0; i < s.count; ++i) {
        pa += s.v[i].a * s.weight[i];
        pb += s.v[i].b * s.weight[i];
    }
    float coreDistance = v.Magnitude();
    Vector3 normal = coreDistance > 0 ? v / coreDistance : Vector3::up();
    // Each point moves from core to surface along the normal. Spheres of radius 1 at x = 0 and
    // radius 2 at x = 5 give v = (-5, 0, 0), a distance of 2, and points at x = 1 and x = 3.
    return ConvexGap{coreDistance - a.radius - b.radius, pa - normal * a.radius + origin,
                     pb + normal * b.radius + origin, normal};
}

bool ConvexTouch(const Convex& a, const Convex& b) {
    Simplex s;
    Vector3 v;
    switch (Descend(a, b, a.Center(), Search::Touch, s, v)) {
        case Outcome::Touch:
            return true;
        case Outcome::Overlap:
            // The same distance ConvexClosest reports for overlapping cores, so the two functions
            // agree.
            return -(a.radius + b.radius) <= Mathf::EPSILON;
        case Outcome::Closest:
            break;
    }
    // A v accepted in the last permitted iteration has not yet met the loop's touch test, so it is
    // applied here.
    return v.Magnitude() - a.radius - b.radius <= Mathf::EPSILON;
}

}  // namespace engine
