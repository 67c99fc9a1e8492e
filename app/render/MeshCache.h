#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// The meshes as the GPU holds them: each cut into pieces when it is first drawn or has changed, its buffers
// filled at the next Upload, and given back once the mesh is gone. Needs a current context for its whole
// life.
class MeshCache {
public:
    // A run of one sub-mesh's triangles, drawn and culled on its own.
    struct Piece {
        size_t subMesh;
        GLsizei firstIndex, indexCount;
        engine::Vector3 centre;  // a sphere around its vertices, for culling what the camera cannot see
        float radius;
    };
    struct Entry {
        std::weak_ptr<engine::Mesh> source;
        uint64_t version = 0;
        // Meshes in the order they were first seen: batches of equal parts are drawn in it, so a frame
        // draws the same way every run (addresses would not).
        uint64_t order = 0;
        // The scene pass's bookkeeping, kept here so that a frame finds it without a lookup: the frame that
        // last drew this mesh, and the number of its first piece's batch in that frame.
        mutable uint64_t batchFrame = 0;
        mutable uint32_t firstBatch = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<Piece> pieces;
        // Cut but not yet uploaded: per vertex the position, normal and colour; the pieces' indices.
        bool cut = false;
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The entry of the mesh that `owner` holds, cut again if the mesh is new or has changed; no GL call. The
    // entry stays valid until the mesh is gone and Upload has run. The owner is read only to cut.
    const Entry& Prepare(const engine::Mesh& mesh, const std::shared_ptr<engine::Mesh>& owner);
    // Fills the buffers of what Prepare cut since the last call.
    void Upload();
    // Gives back the buffers of meshes that are gone.
    void Release();

private:
    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::vector<Entry*> cut_;  // waiting for Upload
    uint64_t seen_ = 0;
};
