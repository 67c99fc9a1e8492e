/*
 * Holds mesh data and keeps its parts consistent: channels match the vertex count and triangle
 * indices stay below it. The setters check their input before they change anything, so a call
 * refused by a check leaves the mesh as it was. Vertices come first, since channels and triangles
 * are checked against them. Each change raises the version, which is how a renderer learns that it
 * must upload again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// An empty channel stays empty, unless it already matches.
template <class T>
void DropIfOtherLength(std::vector<T>& channel, size_t count) {
    if (channel.size() != count) channel.clear();
}

}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Each sub-mesh's highest index decides whether the new vertices suffice: if it is 7, at least
    // 8 are needed. Empty lists are skipped because max_element would return the end iterator,
    // which must not be read.
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        const auto& triangles = subMeshes_[s];
        if (triangles.empty()) continue;
        uint32_t highest = *std::max_element(triangles.begin(), triangles.end());
        if (highest >= vertices.size())
            throw std::invalid_argument("Mesh::SetVertices: " + std::to_string(vertices.size()) +
                                        " vertices, but sub-mesh " + std::to_string(s) + " uses index " +
                                        std::to_string(highest) + "; clear the mesh or its triangles first");
    }
    // Moved in before the channels are compared, so that they are measured against the new count.
    // A channel of equal length is kept with its old values, normals included.
    vertices_ = std::move(vertices);
    DropIfOtherLength(uv_, vertices_.size());
    DropIfOtherLength(colors32_, vertices_.size());
    DropIfOtherLength(normals_, vertices_.size());
    // This also raises the version for the whole call.
    RecalculateBounds();
}

// Shared by the three channel setters; the two strings only serve the error message. An empty list
// is accepted at any vertex count and removes the channel.
template <class T>
void Mesh::SetChannel(std::vector<T>& channel, std::vector<T> values, const char* operation,
                      const char* what) {
    if (!values.empty() && values.size() != vertices_.size())
        throw std::invalid_argument(std::string("Mesh::") + operation + ": " + std::to_string(values.size()) +
                                    " " + what + " for " + std::to_string(vertices_.size()) +
                                    " vertices; give one per vertex or none");
    channel = std::move(values);
    ++version_;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    SetChannel(uv_, std::move(uv), "SetUV", "uvs");
}

void Mesh::SetColors32(std::vector<Color32> colors) {
    SetChannel(colors32_, std::move(colors), "SetColors32", "colors");
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    SetChannel(normals_, std::move(normals), "SetNormals", "normals");
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 0)
        throw std::invalid_argument("Mesh::SetSubMeshCount: the count must be >= 0, got " +
                                    std::to_string(count));
    subMeshes_.resize(static_cast<size_t>(count));
    ++version_;
}

void Mesh::CheckSubMesh(int subMesh, const char* operation) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::out_of_range(std::string("Mesh::") + operation + ": sub-mesh " + std::to_string(subMesh) +
                                " out of range [0, " + std::to_string(subMeshCount()) + ")");
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    CheckSubMesh(subMesh, "SetTriangles");
    // Checked ahead of the indices so that no list with a partial triangle is stored.
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh::SetTriangles: sub-mesh " + std::to_string(subMesh) + " gets " +
                                    std::to_string(triangles.size()) + " indices, not a multiple of 3");
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= vertices_.size())
            throw std::invalid_argument("Mesh::SetTriangles: index " + std::to_string(triangles[i]) +
                                        " at position " + std::to_string(i) + " of sub-mesh " +
                                        std::to_string(subMesh) + " is out of range for " +
                                        std::to_string(vertices_.size()) + " vertices");
    // Replaces the sub-mesh's whole list. Normals are left alone, so call RecalculateNormals
    // afterwards if they should follow the new triangles.
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    ++version_;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    CheckSubMesh(subMesh, "GetTriangles");
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// Indices need no offset when joined, as all sub-meshes share one vertex array. The result is a
// copy, and the borders between sub-meshes are lost in it.
std::vector<uint32_t> Mesh::AllTriangles() const {
    std::vector<uint32_t> all;
    for (const std::vector<uint32_t>& triangles : subMeshes_)
        all.insert(all.end(), triangles.begin(), triangles.end());
    return all;
}

void Mesh::RecalculateNormals() {
    // Starts at zero and sums over all sub-meshes, so a vertex shared by two of them is smoothed
    // across their border.
    std::vector<Vector3> normals(vertices_.size());
    for (const auto& triangles : subMeshes_) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            // The cross product's length is twice the triangle's area: larger faces weigh more.
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    // Not Normalized(): its zero threshold would flatten the normals of small, finely cut meshes.
    for (Vector3& n : normals) {
        float length = n.Magnitude();
        // A vertex in no triangle, or one whose faces cancel out, keeps a zero normal instead of
        // being divided by zero.
        if (length > 0) n /= length;
    }
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
    } else {
        // Starts from a real vertex, not the origin, which would otherwise stretch the box of a
        // mesh that lies away from it.
        Vector3 lo = vertices_.front(), hi = vertices_.front();
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    ++version_;
}

// Emptying the triangle lists along with the vertices lets a following SetVertices take any number
// of them.
void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors32_.clear();
    normals_.clear();
    for (auto& triangles : subMeshes_) triangles.clear();
    bounds_ = Bounds{};
    ++version_;
}

}  // namespace engine
