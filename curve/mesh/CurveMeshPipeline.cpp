/*
 * Brings a curve's mesh settings to its displayed mesh. UpdateMesh compares the settings with
 * lastSeen, sends a request to the generator thread, and hands a finished output to ShowMesh,
 * which fills the display mesh and the collider. isWaitingForMeshResults keeps one request in
 * flight at a time, and wantsUpdate remembers that another is due. The material functions stand
 * apart from that path: they copy materials between the texture layers and the renderer in the
 * order main, back, edge, end, which has to match the generator's sub-mesh order.
 */
#include "curve/mesh/CurveMeshPipeline.h"

#include <string>
#include <utility>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "curve/mesh/MeshGeneratorThreadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Marrowby::Quillon {

namespace {

// Constant value, then the keyframe switch; keyframe edits are left to the caller.
template <class Sampler, class Value>
bool CheckSamplerChanged(const Sampler& sampler, Value& oldConst, bool& oldUseKeyframes) {
    // Both comparisons run even when the first finds a change. Joined with ||, the second copy
    // would stay stale and the same edit would be reported again on the next check.
    bool changed = CurveMeshPipeline::CheckFieldChanged(sampler.constValue, oldConst);
    changed |= CurveMeshPipeline::CheckFieldChanged(sampler.UseKeyframes(), oldUseKeyframes);
    return changed;
}

// Logs when a channel does not match the vertices. The display mesh takes a channel only with one
// value per vertex, so a mismatched one is left empty.
template <class T>
std::vector<T> CheckedChannel(std::vector<T> channel, size_t vertexCount, const char* what) {
    if (channel.size() == vertexCount) return channel;
    engine::Log::Error("Expected " + std::to_string(vertexCount) + " " + what + ", but got " +
                       std::to_string(channel.size()));
    return {};
}

}  // namespace

void CurveMeshPipeline::RequestMeshUpdate() {
    if (isWaitingForMeshResults) {
        wantsUpdate = true;
        return;
    }
    wantsUpdate = false;
    MeshGeneratorThreadManager::Of(curve_.world()).AddMeshGenerationRequest(curve_);
    isWaitingForMeshResults = true;
}

void CurveMeshPipeline::UpdateMesh(bool checkIfSettingsChanged) {
    // The settings check stands first, so its copies are refreshed even when an update is due
    // anyway. A request made while one is pending only leaves wantsUpdate set; the call that
    // collects the pending result has already passed this line, so the follow-up goes out on the
    // next UpdateMesh.
    if ((checkIfSettingsChanged && HaveCurveSettingsChanged()) || wantsUpdate) RequestMeshUpdate();
    std::unique_ptr<MeshGeneratorOutput> output;
    if (!MeshGeneratorThreadManager::Of(curve_.world()).GetMeshResults(curve_, output)) return;
    // Cleared before the output is looked at: a failed generation also ends the wait, and with the
    // flag still set no later request would be sent.
    isWaitingForMeshResults = false;
    if (!output) return;  // a failed generation keeps the previous mesh
    // The mode now, not the one of the request, decides.
    if (curve_.type == MeshGenerationMode::NoMesh) {
        if (displayMesh) displayMesh->Clear();
        // The collider may still be null here, since this code looks it up only in ShowMesh.
        if (collider) collider->SetTriangles({}, {});
        return;
    }
    ShowMesh(*output);
}

// Moves the lists out of `output`, which is used up afterwards. Vertices go in first, then the
// sub-mesh count, the triangles and the per-vertex channels, and the collider last, because it is
// fed from the finished display mesh.
void CurveMeshPipeline::ShowMesh(MeshGeneratorOutput& output) {
    const int id = curve_.GetInstanceID();
    // A mesh that another component made (the one this object was copied from) is never overwritten.
    if (!displayMesh || displayMeshCreatorId != id) {
        displayMesh = std::make_shared<engine::Mesh>();
        displayMesh->name = "Track mesh";
        // The filter is pointed at the mesh only when the mesh is made; later updates clear and
        // refill the same object.
        if (engine::MeshFilter* filter = Filter()) filter->mesh = displayMesh;
        displayMeshCreatorId = id;
    } else {
        displayMesh->Clear();
    }
    // Taken before the move below, which leaves output.vertices without its contents, because the
    // channel checks still need the count.
    const size_t vertexCount = output.vertices.size();
    displayMesh->SetVertices(std::move(output.vertices));
    displayMesh->SetSubMeshCount(output.submeshCount);
    for (int i = 0; i < output.submeshCount; ++i)
        displayMesh->SetTriangles(std::move((*output.submeshes)[static_cast<size_t>(i)]), i);
    displayMesh->SetUV(CheckedChannel(std::move(output.uvs), vertexCount, "uvs"));
    displayMesh->SetColors32(CheckedChannel(std::move(output.colors), vertexCount, "colors"));
    // Tile meshes come without normals and have them derived here, which needs the vertices and
    // triangles already in place; ring meshes bring finished ones.
    if (output.autoRecalculateNormals)
        displayMesh->RecalculateNormals();
    else
        displayMesh->SetNormals(std::move(output.normals));
    if (!collider) collider = curve_.GetComponent<engine::MeshCollider>();
    if (collider) collider->SetTriangles(displayMesh->vertices(), displayMesh->AllTriangles());
}

engine::MeshFilter* CurveMeshPipeline::Filter() {
    if (!_filter) _filter = curve_.GetComponent<engine::MeshFilter>();
    return _filter.Get();
}

engine::MeshRenderer* CurveMeshPipeline::Renderer() {
    if (!_renderer) _renderer = curve_.GetComponent<engine::MeshRenderer>();
    return _renderer.Get();
}

// More than a query: besides refreshing lastSeen, it recalculates the path when a setting that the
// path depends on has changed. UpdateMesh calls it before issuing the request for that reason.
bool CurveMeshPipeline::HaveCurveSettingsChanged() {
    // Every check runs, in this order, and brings its copy up to date: the result accumulates.
    const Curve3D& c = curve_;
    WatchedMeshSettings& seen = lastSeen;
    bool changed = false;
    changed |= CheckFieldChanged(c.ringPointCount, seen.ringPointCount);
    changed |= CheckFieldChanged(c.flatPointCount, seen.flatPointCount);
    changed |= CheckFieldChanged(c.vertexDensity, seen.vertexDensity);
    changed |= CheckFieldChanged(c.type, seen.type);
    changed |= CheckFieldChanged(c.closeTilableMeshGap, seen.closeTilableMeshGap);
    // Clearing the tile is not a change by itself.
    if (c.meshToTile) changed |= CheckFieldChanged(c.meshToTile, seen.meshToTile);
    changed |= CheckFieldChanged(c.meshPrimaryAxis, seen.meshPrimaryAxis);
    changed |= CheckFieldChanged(c.clampAndStretchMeshToCurve, seen.clampAndStretchMeshToCurve);
    BezierCurve& path = *curve_.positionCurve;
    if (CheckFieldChanged(c.normalGenerationMode, seen.normalGenerationMode)) {
        changed = true;
        // The path holds its own copy of the mode.
        curve_.BindDataToPositionCurve();
        path.Recalculate(nullptr, nullptr);
    }
    // CheckFieldChanged deduces one type from both arguments, so the value is cast to the float
    // that its copy is stored as.
    changed |= CheckFieldChanged(static_cast<float>(c.samplesPerSegment), seen.samplesPerSegment);
    changed |= CheckTextureLayerChanged(c.mainTextureLayer, seen.mainTextureLayer);
    changed |= CheckTextureLayerChanged(c.backTextureLayer, seen.backTextureLayer);
    changed |= CheckTextureLayerChanged(c.endTextureLayer, seen.endTextureLayer);
    changed |= CheckTextureLayerChanged(c.edgeTextureLayer, seen.edgeTextureLayer);
    if (CheckFieldChanged(c.lockToPositionZero, seen.lockToPositionZero)) {
        changed = true;
        // The path holds its own copy of the lock; rewriting every point applies it to the stored
        // points (a locked point's mirrored handle follows each write).
        curve_.BindDataToPositionCurve();
        for (const auto& group : path.PointGroups) {
            for (PointGroupIndex index :
                 {PointGroupIndex::LeftTangent, PointGroupIndex::Position, PointGroupIndex::RightTangent})
                group->SetPositionLocal(index, group->GetPositionLocal(index, false));
        }
        path.Recalculate(nullptr, nullptr);
    }
    changed |= CheckSamplerChanged(*c.colorSampler, seen.constColor, seen.colorUseKeyframes);
    changed |= CheckSamplerChanged(*c.sizeSampler, seen.constSize, seen.sizeUseKeyframes);
    changed |= CheckSamplerChanged(*c.rotationSampler, seen.constRotation, seen.rotationUseKeyframes);
    changed |= CheckSamplerChanged(*c.arcOfTubeSampler, seen.constArcOfTube, seen.arcOfTubeUseKeyframes);
    changed |= CheckSamplerChanged(*c.thicknessSampler, seen.constThickness, seen.thicknessUseKeyframes);
    // These three flags live on the path itself, so no binding is needed, and one Recalculate
    // serves however many of them changed.
    bool pathChanged = false;
    pathChanged |= CheckFieldChanged(path.automaticTangentSmoothing, seen.automaticTangentSmoothing);
    pathChanged |= CheckFieldChanged(path.automaticTangents, seen.automaticTangents);
    pathChanged |= CheckFieldChanged(path.isClosedLoop, seen.isClosedLoop);
    if (pathChanged) path.Recalculate(nullptr, nullptr);
    return changed || pathChanged;
}

bool CurveMeshPipeline::CheckTextureLayerChanged(const TextureLayer& curr, TextureLayer& old) {
    if (curr.material == old.material && curr.settings == old.settings) return false;
    old = curr;
    return true;
}

bool CurveMeshPipeline::ShouldUseMainTextureLayer() const {
    return curve_.type != MeshGenerationMode::NoMesh;
}

bool CurveMeshPipeline::ShouldUseBackTextureLayer() const {
    return curve_.type != MeshGenerationMode::NoMesh && curve_.type != MeshGenerationMode::Mesh;
}

bool CurveMeshPipeline::ShouldUseEdgeTextureLayer() const {
    const MeshGenerationMode type = curve_.type;
    return type == MeshGenerationMode::HollowTube || type == MeshGenerationMode::Flat ||
           type == MeshGenerationMode::Extrude;
}

// Depends on the path alone: a closed loop has no ends to cover, whatever the mode.
bool CurveMeshPipeline::ShouldUseEndTextureLayer() const {
    return !curve_.positionCurve->isClosedLoop;
}

// Unused layers take no slot, so later ones move up: an open flat track lists main, back, edge,
// end, an open cylinder main, back, end, and a closed cylinder main, back.
void CurveMeshPipeline::WriteMaterialsToRenderer() {
    std::vector<std::shared_ptr<engine::Material>> materials;
    if (ShouldUseMainTextureLayer()) materials.push_back(curve_.mainTextureLayer.material);
    if (ShouldUseBackTextureLayer()) materials.push_back(curve_.backTextureLayer.material);
    if (ShouldUseEdgeTextureLayer()) materials.push_back(curve_.edgeTextureLayer.material);
    if (ShouldUseEndTextureLayer()) materials.push_back(curve_.endTextureLayer.material);
    if (engine::MeshRenderer* renderer = Renderer()) renderer->sharedMaterials = std::move(materials);
}

void CurveMeshPipeline::ReadMaterialsFromRenderer() {
    engine::MeshRenderer* renderer = Renderer();
    if (!renderer) return;
    const auto& materials = renderer->sharedMaterials;
    size_t next = 0;
    // `next` advances only for a used layer, which mirrors how the list is written. When the list
    // runs out, the remaining layers keep the materials they have.
    auto read = [&](bool used, TextureLayer& layer) {
        if (used && next < materials.size()) layer.material = materials[next++];
    };
    read(ShouldUseMainTextureLayer(), curve_.mainTextureLayer);
    read(ShouldUseBackTextureLayer(), curve_.backTextureLayer);
    read(ShouldUseEdgeTextureLayer(), curve_.edgeTextureLayer);
    read(ShouldUseEndTextureLayer(), curve_.endTextureLayer);
    // A list too short for the mode is rebuilt from the layers, including those it did not reach.
    // `materials` refers to the renderer's own list, which this call replaces, so it must not be
    // read afterwards.
    if (static_cast<int>(materials.size()) < NumSubmeshesByCurveType(curve_.type)) WriteMaterialsToRenderer();
}

int CurveMeshPipeline::NumSubmeshesByCurveType(MeshGenerationMode type) {
    return type == MeshGenerationMode::Cylinder ? 3 : 4;
}

}  // namespace Marrowby::Quillon
