#pragma once

#include <memory>

#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/MeshGeneratorOutput.h"

namespace Marrowby::Quillon {

// Turns a snapshot of a curve component into the lists of its track mesh: a tube, a strip, an
// extruded cross-section or a solid cylinder built from rings along the path, or copies of a tile mesh.
// Reads only the snapshot and the objects it owns (it changes the tile copy in place), so it may run on
// any thread.
class MeshGenerator {
public:
    // Sub-meshes, in the order of the component's material list: main surface, back surface, then
    // edge strips (tube, strip, extrusion) and end plates (open paths only). NotImplementedError for an
    // unknown mode or texture rule; std::invalid_argument for point counts below 2, a path of zero
    // length or a tile that has no length or does not advance.
    static std::unique_ptr<MeshGeneratorOutput> GenerateMesh(MeshGeneratorData& data);
};

}  // namespace Marrowby::Quillon
