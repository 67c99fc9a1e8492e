/*
 * Prepares the triangle lists per sub-mesh; asking for 1 after 3 leaves three lists while
 * submeshCount reads 1.
 */
#include "curve/mesh/MeshGeneratorOutput.h"

namespace Marrowby::Quillon {

std::vector<std::vector<uint32_t>>& MeshGeneratorOutput::InitSubmeshes(int numSubmeshes) {
    submeshCount = numSubmeshes;
    if (!submeshes) submeshes.emplace();
    while (static_cast<int>(submeshes->size()) < numSubmeshes) submeshes->emplace_back();
    return *submeshes;
}

}  // namespace Marrowby::Quillon
