#include "game/content/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

using engine::Vector3;

namespace Meshes {

namespace {

// Triangles of a convex solid, wound so that they face away from its centre (clockwise seen from the
// front, as meshes are wound).
struct Solid {
    explicit Solid(const Vector3& c) : center(c) {}

    Vector3 center;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;

    uint32_t Add(const Vector3& v) {
        vertices.push_back(v);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3& pa = vertices[a];
        const Vector3& pb = vertices[b];
        const Vector3& pc = vertices[c];
        Vector3 outward = (pa + pb + pc) / 3 - center;
        if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshPtr Build(const char* name) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(vertices));
        mesh->SetTriangles(std::move(triangles), 0);
        mesh->RecalculateNormals();
        return mesh;
    }
};

Vector3 Around(float radius, float angleDegrees, float y) {
    float a = angleDegrees * engine::Mathf::DEG2RAD;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// Rings of a surface of revolution about the y axis, from bottom to top, each (radius, height); the first
// and last closing to a point when their radius is 0.
MeshPtr Revolve(const std::vector<std::pair<float, float>>& rings, const Vector3& center, int sides,
                const char* name) {
    Solid solid(center);
    sides = std::max(sides, 3);
    std::vector<std::vector<uint32_t>> indices;
    for (auto [radius, y] : rings) {
        std::vector<uint32_t> ring;
        // A pole is one vertex: crowds draw these parts hundreds of times, and every vertex counts.
        if (radius == 0)
            ring.assign(sides, solid.Add(center + Vector3(0, y, 0)));
        else
            for (int s = 0; s < sides; ++s)
                ring.push_back(solid.Add(center + Around(radius, 360.0f * s / sides, y)));
        indices.push_back(std::move(ring));
    }
    for (size_t r = 0; r + 1 < indices.size(); ++r) {
        // A ring repeated to keep a sharp edge (a cylinder's rim) has nothing between its two copies.
        if (std::abs(rings[r].first - rings[r + 1].first) < 1e-6f &&
            std::abs(rings[r].second - rings[r + 1].second) < 1e-6f)
            continue;
        for (int s = 0; s < sides; ++s) {
            int n = (s + 1) % sides;
            const auto& lo = indices[r];
            const auto& hi = indices[r + 1];
            if (rings[r].first == 0)
                solid.Triangle(lo[s], hi[n], hi[s]);
            else if (rings[r + 1].first == 0)
                solid.Triangle(lo[s], lo[n], hi[s]);
            else
                solid.Quad(lo[s], lo[n], hi[n], hi[s]);
        }
    }
    return solid.Build(name);
}

// Rings of a ball's cap, from its pole towards its equator, shifted to `y`.
void CapRings(std::vector<std::pair<float, float>>& rings, float radius, float y, bool top, int steps) {
    for (int i = 0; i <= steps; ++i) {
        int k = top ? steps - i : i;  // bottom cap starts at its pole
        float angle = 90.0f * k / steps * engine::Mathf::DEG2RAD;
        float ringRadius = radius * std::sin(angle);
        float height = radius * std::cos(angle);
        rings.emplace_back(k == 0 ? 0 : ringRadius, top ? y + height : y - height);
    }
}

}  // namespace

MeshPtr Box(const Vector3& size, const Vector3& center) {
    Solid solid(center);
    Vector3 h = size / 2;
    uint32_t faces[6][4];
    const Vector3 corners[6][4] = {
        {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}},  // back
        {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}},      // front
        {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}},  // left
        {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}},      // right
        {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}},  // bottom
        {{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}},      // top
    };
    // Each face has its own corners, so that the normals stay flat.
    for (int f = 0; f < 6; ++f) {
        for (int c = 0; c < 4; ++c) faces[f][c] = solid.Add(center + corners[f][c]);
        solid.Quad(faces[f][0], faces[f][1], faces[f][2], faces[f][3]);
    }
    return solid.Build("Box");
}

MeshPtr Cylinder(float radius, float height, const Vector3& center, int sides) {
    float h = height / 2;
    // The rim rings are doubled so that the caps keep flat normals apart from the side.
    return Revolve({{0, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0, h}}, center, sides,
                   "Cylinder");
}

MeshPtr Tube(float radius, float height, const Vector3& center, int sides) {
    float h = height / 2;
    return Revolve({{radius, -h}, {radius, h}}, center, sides, "Tube");
}

MeshPtr Capsule(float radius, float height, const Vector3& center, int sides) {
    float straight = std::max(height - 2 * radius, 0.0f) / 2;
    std::vector<std::pair<float, float>> rings;
    int steps = std::max(sides / 4, 2);
    CapRings(rings, radius, -straight, false, steps);
    CapRings(rings, radius, straight, true, steps);
    return Revolve(rings, center, sides, "Capsule");
}

MeshPtr Sphere(float radius, const Vector3& center, int sides) {
    std::vector<std::pair<float, float>> rings;
    int steps = std::max(sides / 4, 2);
    CapRings(rings, radius, 0, false, steps);
    rings.pop_back();  // the equator is the first ring of the top cap
    CapRings(rings, radius, 0, true, steps);
    return Revolve(rings, center, sides, "Sphere");
}

MeshPtr Plane(float width, float depth, const Vector3& center) {
    // Below the surface, so that the winding faces up.
    Solid solid(center - Vector3::up());
    float x = width / 2;
    float z = depth / 2;
    uint32_t a = solid.Add(center + Vector3(-x, 0, -z));
    uint32_t b = solid.Add(center + Vector3(x, 0, -z));
    uint32_t c = solid.Add(center + Vector3(x, 0, z));
    uint32_t d = solid.Add(center + Vector3(-x, 0, z));
    solid.Quad(a, b, c, d);
    return solid.Build("Plane");
}

MeshPtr Checkerboard(float width, float depth, int columns, int rows, engine::Color32 dark,
                     engine::Color32 light) {
    Solid solid(-Vector3::up());
    std::vector<engine::Color32> colours;
    float cell = width / static_cast<float>(columns), row = depth / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            float x0 = -width / 2 + cell * static_cast<float>(c),
                  z0 = -depth / 2 + row * static_cast<float>(r);
            // Each square has its own corners, so that its colour does not bleed into the next.
            uint32_t a = solid.Add({x0, 0, z0});
            uint32_t b = solid.Add({x0 + cell, 0, z0});
            uint32_t d = solid.Add({x0 + cell, 0, z0 + row});
            uint32_t e = solid.Add({x0, 0, z0 + row});
            solid.Quad(a, b, d, e);
            colours.insert(colours.end(), 4, (r + c) % 2 == 0 ? dark : light);
        }
    MeshPtr board = solid.Build("Checkerboard");
    board->SetColors32(std::move(colours));
    return board;
}

MeshPtr Merge(const std::vector<std::pair<MeshPtr, engine::Matrix4x4>>& parts) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    for (const auto& [mesh, matrix] : parts) {
        auto base = static_cast<uint32_t>(vertices.size());
        for (const Vector3& v : mesh->vertices()) vertices.push_back(matrix.MultiplyPoint3x4(v));
        for (int s = 0; s < mesh->subMeshCount(); ++s)
            for (uint32_t i : mesh->GetTriangles(s)) triangles.push_back(base + i);
    }
    auto merged = std::make_shared<engine::Mesh>();
    merged->name = "Merged";
    merged->SetVertices(std::move(vertices));
    merged->SetTriangles(std::move(triangles), 0);
    merged->RecalculateNormals();
    return merged;
}

}  // namespace Meshes
