/*
 * Builds the input that mesh generation works from by copying a live curve component into a
 * separate data object. The path, the samplers and any tile mesh are duplicated into objects the
 * snapshot owns, while counts, flags and texture settings are assigned field by field. The
 * samplers are prepared against the live path before being copied, so the snapshot has to be taken
 * while nothing else is changing the curve.
 */
#include "curve/mesh/MeshGeneratorData.h"

#include "curve/geometry/Curve3D.h"

namespace Marrowby::Quillon {

namespace {

// A read-only copy for the generator thread. Copying reads the open-path keyframe list, which a profile
// builds only on demand.
template <class Sampler>
std::unique_ptr<Sampler> ThreadCopy(Sampler& sampler, const BezierCurve& path) {
    // Runs on the source sampler, not the copy, so a snapshot can modify the component's samplers
    // even though FromCurve takes the curve as const. A list that already exists is kept as it is.
    if (!sampler.points_openCurveOnly) sampler.RecalculateOpenCurveOnlyPoints(path);
    return std::make_unique<Sampler>(sampler, false, nullptr);
}

}  // namespace

std::unique_ptr<MeshGeneratorData> MeshGeneratorData::FromCurve(const Curve3D& curve) {
    const BezierCurve& path = *curve.positionCurve;
    auto data = std::make_unique<MeshGeneratorData>();
    data->curve = std::make_unique<BezierCurve>(path, false);
    data->currentlyGeneratingForCurveId = curve.GetInstanceID();
    data->RingPointCount = curve.ringPointCount;
    data->FlatPointCount = curve.flatPointCount;
    data->VertexSampleDistance = curve.GetVertexDensityDistance();
    data->tubeArcSampler = ThreadCopy(*curve.arcOfTubeSampler, path);
    data->sizeSampler = ThreadCopy(*curve.sizeSampler, path);
    data->rotationSampler = ThreadCopy(*curve.rotationSampler, path);
    data->colorSampler = ThreadCopy(*curve.colorSampler, path);
    // Other modes leave extrudeSampler unset here, so check CurveType before using it.
    if (curve.type == MeshGenerationMode::Extrude)
        data->extrudeSampler = ThreadCopy(*curve.extrudeSampler, path);
    data->thicknessSampler = ThreadCopy(*curve.thicknessSampler, path);
    data->clampAndStretchMeshToCurve = curve.clampAndStretchMeshToCurve;
    data->mainTextureLayer = curve.mainTextureLayer.settings;
    data->backTextureLayer = curve.backTextureLayer.settings;
    data->edgeTextureLayer = curve.edgeTextureLayer.settings;
    data->endTextureLayer = curve.endTextureLayer.settings;
    data->IsClosedLoop = path.isClosedLoop;
    data->CurveType = curve.type;
    // With no tile mesh on the curve, the snapshot's pointer is left unset and nothing is
    // dereferenced.
    if (curve.meshToTile) data->meshToTile = std::make_unique<ThreadMesh>(*curve.meshToTile);
    data->closeTilableMeshGap = curve.closeTilableMeshGap;
    data->meshPrimaryAxis = curve.meshPrimaryAxis;
    return data;
}

}  // namespace Marrowby::Quillon
