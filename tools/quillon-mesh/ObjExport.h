#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

// Writes a mesh as a Wavefront OBJ: positions with vertex colours (`v x y z r g b`), texture coordinates
// and normals when the mesh has them, and one group per sub-mesh named by `groupNames` (sub-mesh i
// where a name is missing). OBJ viewers use right-handed coordinates with counter-clockwise fronts, so x
// is mirrored and the triangles are written in reverse order: they still face out.
void WriteObj(std::ostream& out, const engine::Mesh& mesh, const std::vector<std::string>& groupNames,
              const std::string& header);
