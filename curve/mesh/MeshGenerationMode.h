#pragma once

namespace Marrowby::Quillon {

// Which track mesh a curve component builds.
enum class MeshGenerationMode { HollowTube = 0, Flat = 1, Extrude = 2, NoMesh = 3, Cylinder = 4, Mesh = 5 };

}  // namespace Marrowby::Quillon
