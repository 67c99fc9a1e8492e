#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

// A mesh built face by face in world space, each face in its own colour (drawn through a material that
// shows vertex colours) and wound to face the side it is told, so that back-face culling keeps it.
class SurfaceMesh {
public:
    // A quad a-b-c-d (in order round its edge) seen from `facing`.
    void Quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d, engine::Color32 colour, const engine::Vector3& facing);
    // Shares corners with the quads before it: for smooth colour across a grid. Returns the index.
    uint32_t Corner(const engine::Vector3& at, engine::Color32 colour);
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const engine::Vector3& facing);

    bool empty() const { return triangles_.empty(); }
    std::shared_ptr<engine::Mesh> Build(const char* name);

private:
    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Color32> colours_;
    std::vector<uint32_t> triangles_;
};
