/*
 * Flattens an engine mesh into plain vectors, joining the triangle indices of its sub-meshes into
 * one list without marking where each began.
 */
#include "curve/mesh/ThreadMesh.h"

namespace Marrowby::Quillon {

ThreadMesh::ThreadMesh(const engine::Mesh& meshToCopy)
    : verts(meshToCopy.vertices()),
      normals(meshToCopy.normals()),
      uv(meshToCopy.uv()),
      bounds(meshToCopy.bounds()) {
    for (int s = 0; s < meshToCopy.subMeshCount(); ++s)
        for (uint32_t index : meshToCopy.GetTriangles(s)) tris.push_back(static_cast<int>(index));
}

}  // namespace Marrowby::Quillon
