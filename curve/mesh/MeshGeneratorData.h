#pragma once

#include <memory>

#include "curve/geometry/BezierCurve.h"
#include "curve/mesh/MeshGenerationMode.h"
#include "curve/mesh/MeshPrimaryAxis.h"
#include "curve/mesh/TextureLayerSettings.h"
#include "curve/mesh/ThreadMesh.h"
#include "curve/samplers/ColorSampler.h"
#include "curve/samplers/ExtrudeSampler.h"
#include "curve/samplers/FloatSampler.h"

namespace Marrowby::Quillon {

class Curve3D;

// Everything the generator needs for one request, copied from a curve component on the main thread so
// that the generator thread never reads the live component. Owned by the request until the thread
// has consumed it.
struct MeshGeneratorData {
    std::unique_ptr<ExtrudeSampler> extrudeSampler;  // only for Extrude
    std::unique_ptr<FloatSampler> sizeSampler;
    std::unique_ptr<FloatSampler> rotationSampler;
    std::unique_ptr<ColorSampler> colorSampler;
    std::unique_ptr<FloatSampler> tubeArcSampler;
    std::unique_ptr<FloatSampler> thicknessSampler;
    std::unique_ptr<BezierCurve> curve;
    // Materials stay on the main thread.
    TextureLayerSettings mainTextureLayer;
    TextureLayerSettings backTextureLayer;
    TextureLayerSettings edgeTextureLayer;
    TextureLayerSettings endTextureLayer;
    int RingPointCount = 2;
    int FlatPointCount = 2;
    float VertexSampleDistance = 1;  // ring spacing
    bool clampAndStretchMeshToCurve = true;
    bool IsClosedLoop = false;
    MeshGenerationMode CurveType = MeshGenerationMode::HollowTube;
    std::unique_ptr<ThreadMesh> meshToTile;
    float closeTilableMeshGap = 0;
    MeshPrimaryAxis meshPrimaryAxis = MeshPrimaryAxis::Auto;
    int currentlyGeneratingForCurveId = 0;  // the key of the result

    // The snapshot of `curve` as it stands: copies of its path and profiles (without identifiers),
    // its settings and its tile. Main thread only.
    static std::unique_ptr<MeshGeneratorData> FromCurve(const Curve3D& curve);
};

}  // namespace Marrowby::Quillon
