#include "app/render/MeshCache.h"

#include <algorithm>

#include "app/render/GlProgram.h"
#include "engine/render/Mesh.h"

using engine::Vector3;

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) {
        glDeleteVertexArrays(1, &entry.vao);
        glDeleteBuffers(1, &entry.vbo);
        glDeleteBuffers(1, &entry.ibo);
    }
}

const MeshCache::Entry& MeshCache::Prepare(const engine::Mesh& mesh,
                                           const std::shared_ptr<engine::Mesh>& owner) {
    Entry& entry = entries_[&mesh];
    // The same address may hold a new mesh once the old one is gone; while the entry's mesh lives, no
    // other can be there.
    bool same = !entry.source.expired();
    if (same && entry.version == mesh.version()) return entry;
    if (!same) entry.order = ++seen_;
    if (!entry.cut) cut_.push_back(&entry);
    entry.cut = true;
    entry.source = owner;
    entry.version = mesh.version();
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colours = mesh.colors32();
    // Each sub-mesh is cut into pieces of consecutive triangles, each with its own compact run of vertices
    // and its own bounds: a software renderer shades every vertex in the index range of a draw, and a long
    // track is mostly out of view. The generators lay triangles out along the track, so a run of them is
    // one stretch of it.
    constexpr size_t PIECE_TRIANGLES = 512;
    std::vector<float>& data = entry.vertices;
    std::vector<uint32_t>& indices = entry.indices;
    data.clear();
    indices.clear();
    std::vector<int64_t> remap(positions.size(), -1);
    entry.pieces.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        for (size_t first = 0; first < triangles.size(); first += PIECE_TRIANGLES * 3) {
            size_t end = std::min(triangles.size(), first + PIECE_TRIANGLES * 3);
            Piece piece{static_cast<size_t>(s),
                        static_cast<GLsizei>(indices.size()),
                        static_cast<GLsizei>(end - first),
                        {},
                        0};
            Vector3 low = positions[triangles[first]], high = low;
            std::vector<uint32_t> used;
            for (size_t i = first; i < end; ++i) {
                uint32_t old = triangles[i];
                if (remap[old] < 0) {
                    remap[old] = static_cast<int64_t>(data.size() / 10);
                    used.push_back(old);
                    const Vector3& p = positions[old];
                    Vector3 n = old < normals.size() ? normals[old] : Vector3();
                    engine::Color32 c =
                        old < colours.size() ? colours[old] : engine::Color32(255, 255, 255, 255);
                    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r / 255.0f, c.g / 255.0f,
                                             c.b / 255.0f, c.a / 255.0f});
                    low = Vector3::Min(low, p);
                    high = Vector3::Max(high, p);
                }
                indices.push_back(static_cast<uint32_t>(remap[old]));
            }
            for (uint32_t old : used) remap[old] = -1;
            piece.centre = (low + high) * 0.5f;
            piece.radius = (high - low).Magnitude() * 0.5f;
            entry.pieces.push_back(piece);
        }
    }
    return entry;
}

void MeshCache::Upload() {
    for (Entry* entry : cut_) {
        if (!entry->vao) {
            glGenVertexArrays(1, &entry->vao);
            glGenBuffers(1, &entry->vbo);
            glGenBuffers(1, &entry->ibo);
            LayoutFloats(entry->vao, entry->vbo, {3, 3, 4});
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry->ibo);
        }
        glBindVertexArray(entry->vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry->vertices.size() * 4),
                     entry->vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry->indices.size() * 4),
                     entry->indices.data(), GL_STATIC_DRAW);
        // Kept by the GPU from here on.
        entry->vertices = {};
        entry->indices = {};
        entry->cut = false;
    }
    cut_.clear();
    glBindVertexArray(0);
}

void MeshCache::Release() {
    std::erase_if(entries_, [](auto& item) {
        const Entry& entry = item.second;
        if (!entry.source.expired()) return false;
        glDeleteVertexArrays(1, &entry.vao);
        glDeleteBuffers(1, &entry.vbo);
        glDeleteBuffers(1, &entry.ibo);
        return true;
    });
}
