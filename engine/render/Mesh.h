#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Vertex data and triangle lists, shared between components as std::shared_ptr<Mesh>. Data only: a
// renderer draws it and re-uploads whenever version() has moved. Triangles are wound clockwise as seen
// from their front. The per-vertex channels (uv, colors32, normals) are empty or hold one value per vertex.
class Mesh {
public:
    std::string name;
    // A simpler stand-in that a renderer may draw where this mesh is small on screen (crowds are mostly
    // far away); empty when there is none.
    std::shared_ptr<Mesh> lowDetail;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Also recomputes the bounds. A channel of another length than the new vertices is dropped, so that
    // channels never disagree with the vertices; giving fewer vertices than the triangles use is an error.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Color32>& colors32() const { return colors32_; }
    void SetColors32(std::vector<Color32> colors);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);

    // One triangle list per sub-mesh (each drawn with its own material); a new mesh has one.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Added sub-meshes are empty; dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    // Three indices per triangle, each below the vertex count.
    void SetTriangles(std::vector<uint32_t> triangles, int subMesh);
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    // The triangle lists of every sub-mesh, one after another (a collider's surface).
    std::vector<uint32_t> AllTriangles() const;

    // Area-weighted vertex normals from the triangles of every sub-mesh; a vertex in no triangle gets zero.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Removes the vertices, channels and triangles; keeps the name and the sub-mesh count.
    void Clear();

    // Moves on every change.
    uint64_t version() const { return version_; }

private:
    template <class T>
    void SetChannel(std::vector<T>& channel, std::vector<T> values, const char* operation, const char* what);
    void CheckSubMesh(int subMesh, const char* operation) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors32_;
    std::vector<Vector3> normals_;
    std::vector<std::vector<uint32_t>> subMeshes_ = std::vector<std::vector<uint32_t>>(1);
    Bounds bounds_;
    uint64_t version_ = 0;
};

}  // namespace engine
