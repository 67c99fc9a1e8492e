#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// Which track mesh a curve component builds.
enum class MeshGenerationMode { HollowTube = 0, Flat = 1, Extrude = 2, NoMesh = 3, Cylinder = 4, Mesh = 5 };
constexpr engine::StoredRange StoredValues(MeshGenerationMode) {
    return {0, 5};
}

}  // namespace Marrowby::Quillon
