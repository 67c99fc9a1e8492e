#pragma once

#include <memory>

#include "curve/geometry/CurveNormalGenerationMode.h"
#include "curve/geometry/DimensionLockMode.h"
#include "curve/mesh/MeshGenerationMode.h"
#include "curve/mesh/MeshPrimaryAxis.h"
#include "curve/mesh/TextureLayer.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace Marrowby::Quillon {

// Copies of the settings that shape a curve's mesh, as its change detection last saw them. The counts,
// the density, the gap and the sampling start at -1, so that the first check reports them changed.
struct WatchedMeshSettings {
    int ringPointCount = -1;
    int flatPointCount = -1;
    float vertexDensity = -1;
    float closeTilableMeshGap = -1;
    float samplesPerSegment = -1;
    MeshGenerationMode type = MeshGenerationMode::HollowTube;
    std::shared_ptr<engine::Mesh> meshToTile;
    MeshPrimaryAxis meshPrimaryAxis = MeshPrimaryAxis::Auto;
    bool clampAndStretchMeshToCurve = false;
    CurveNormalGenerationMode normalGenerationMode{};
    DimensionLockMode lockToPositionZero{};
    TextureLayer mainTextureLayer{nullptr};
    TextureLayer backTextureLayer{nullptr};
    TextureLayer endTextureLayer{nullptr};
    TextureLayer edgeTextureLayer{nullptr};
    float constSize = 0;
    float constRotation = 0;
    engine::Color constColor{0, 0, 0, 0};
    float constArcOfTube = 0;
    float constThickness = 0;
    bool sizeUseKeyframes = false;
    bool rotationUseKeyframes = false;
    bool colorUseKeyframes = false;
    bool arcOfTubeUseKeyframes = false;
    bool thicknessUseKeyframes = false;
    bool isClosedLoop = false;
    bool automaticTangents = false;
    float automaticTangentSmoothing = 0;
};

}  // namespace Marrowby::Quillon
