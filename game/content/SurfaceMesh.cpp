/*
 * Collects corners, colours and triangles and turns them into a mesh. A corner and its colour are
 * added together, so one index serves both lists.
 */
#include "game/content/SurfaceMesh.h"

#include <utility>

using engine::Vector3;

uint32_t SurfaceMesh::Corner(const Vector3& at, engine::Color32 colour) {
    vertices_.push_back(at);
    colours_.push_back(colour);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void SurfaceMesh::Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& facing) {
    const Vector3 &pa = vertices_[a], &pb = vertices_[b], &pc = vertices_[c];
    // Compares the triangle's normal with the wanted side. Corners (0,0,0), (1,0,0), (0,0,1) give
    // a normal of (0,-1,0); facing up, the product is -1, so b and c are swapped.
    if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), facing) < 0) std::swap(b, c);
    triangles_.insert(triangles_.end(), {a, b, c});
}

void SurfaceMesh::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       engine::Color32 colour, const Vector3& facing) {
    uint32_t ia = Corner(a, colour), ib = Corner(b, colour), ic = Corner(c, colour), id = Corner(d, colour);
    Triangle(ia, ib, ic, facing);
    Triangle(ia, ic, id, facing);
}

std::shared_ptr<engine::Mesh> SurfaceMesh::Build(const char* name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    // The lists are moved out and the builder is reset below, so earlier corner indices no longer
    // hold.
    mesh->SetVertices(std::move(vertices_));
    mesh->SetColors32(std::move(colours_));
    mesh->SetTriangles(std::move(triangles_), 0);
    mesh->RecalculateNormals();
    *this = SurfaceMesh();
    return mesh;
}
