// The track-mesh members of Curve3D: the request and collect protocol, change detection, materials
// and the stored mesh settings.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "curve/mesh/MeshGeneratorThreadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace Marrowby::Quillon {

namespace {

// Constant value, then the keyframe switch; keyframe edits are left to the caller.
template <class Sampler, class Value>
bool CheckSamplerChanged(const Sampler& sampler, Value& oldConst, bool& oldUseKeyframes) {
    bool changed = Curve3D::CheckFieldChanged(sampler.constValue, oldConst);
    changed |= Curve3D::CheckFieldChanged(sampler.UseKeyframes(), oldUseKeyframes);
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

// A tile mesh stored inline: its vertices, triangles (one list) and the uv and normal channels.
void StoreTileMesh(engine::FieldVisitor& v, std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh && !v.IsReading()) return;
    v.Record("meshToTile", [&mesh](engine::FieldVisitor& m) {
        std::string name = mesh ? mesh->name : "";
        std::vector<engine::Vector3> vertices = mesh ? mesh->vertices() : std::vector<engine::Vector3>{};
        std::vector<engine::Vector2> uv = mesh ? mesh->uv() : std::vector<engine::Vector2>{};
        std::vector<engine::Vector3> normals = mesh ? mesh->normals() : std::vector<engine::Vector3>{};
        std::vector<int> triangles;
        if (mesh)
            for (int s = 0; s < mesh->subMeshCount(); ++s)
                for (uint32_t index : mesh->GetTriangles(s)) triangles.push_back(static_cast<int>(index));
        auto plain = [](auto& value, engine::FieldVisitor& e) { e.Field("", value); };
        m.Field("name", name);
        engine::ListField(m, "vertices", vertices, plain);
        engine::ListField(m, "triangles", triangles, plain);
        engine::ListField(m, "uv", uv, plain);
        engine::ListField(m, "normals", normals, plain);
        if (!m.IsReading()) return;
        auto read = std::make_shared<engine::Mesh>();
        try {
            read->name = name;
            read->SetVertices(std::move(vertices));
            read->SetUV(std::move(uv));
            read->SetNormals(std::move(normals));
            read->SetTriangles(std::vector<uint32_t>(triangles.begin(), triangles.end()), 0);
        } catch (const std::exception& e) {
            if (auto* json = dynamic_cast<engine::JsonFieldReader*>(&m)) json->Fail("triangles", e.what());
            throw engine::FieldError(std::string("meshToTile: ") + e.what());
        }
        mesh = std::move(read);
    });
}

}  // namespace

void Curve3D::RequestMeshUpdate() {
    if (isWaitingForMeshResults) {
        wantsUpdate = true;
        return;
    }
    wantsUpdate = false;
    MeshGeneratorThreadManager::Of(world()).AddMeshGenerationRequest(*this);
    isWaitingForMeshResults = true;
}

void Curve3D::UpdateMesh(bool checkIfSettingsChanged) {
    if ((checkIfSettingsChanged && HaveCurveSettingsChanged()) || wantsUpdate) RequestMeshUpdate();
    std::unique_ptr<MeshGeneratorOutput> output;
    if (!MeshGeneratorThreadManager::Of(world()).GetMeshResults(*this, output)) return;
    isWaitingForMeshResults = false;
    if (!output) return;  // a failed generation keeps the previous mesh
    // The mode now, not the one of the request, decides.
    if (type == MeshGenerationMode::NoMesh) {
        if (displayMesh) displayMesh->Clear();
        if (collider) collider->SetTriangles({}, {});
        return;
    }
    // A mesh that another component made (the one this object was copied from) is never overwritten.
    if (!displayMesh || displayMeshCreatorId != GetInstanceID()) {
        displayMesh = std::make_shared<engine::Mesh>();
        displayMesh->name = "Track mesh";
        if (engine::MeshFilter* filter = Filter()) filter->mesh = displayMesh;
        displayMeshCreatorId = GetInstanceID();
    } else {
        displayMesh->Clear();
    }
    const size_t vertexCount = output->vertices.size();
    displayMesh->SetVertices(std::move(output->vertices));
    displayMesh->SetSubMeshCount(output->submeshCount);
    for (int i = 0; i < output->submeshCount; ++i)
        displayMesh->SetTriangles(std::move((*output->submeshes)[static_cast<size_t>(i)]), i);
    displayMesh->SetUV(CheckedChannel(std::move(output->uvs), vertexCount, "uvs"));
    displayMesh->SetColors32(CheckedChannel(std::move(output->colors), vertexCount, "colors"));
    if (output->autoRecalculateNormals)
        displayMesh->RecalculateNormals();
    else
        displayMesh->SetNormals(std::move(output->normals));
    if (!collider) collider = GetComponent<engine::MeshCollider>();
    if (collider) collider->SetTriangles(displayMesh->vertices(), displayMesh->AllTriangles());
}

float Curve3D::DensityToDistance(float density) {
    if (density <= 0) return _densityToDistanceDistanceMax;
    return std::min(_densityToDistanceDistanceMax, 10 / density);
}

engine::MeshFilter* Curve3D::Filter() {
    if (!_filter) _filter = GetComponent<engine::MeshFilter>();
    return _filter.Get();
}

engine::MeshRenderer* Curve3D::Renderer() {
    if (!_renderer) _renderer = GetComponent<engine::MeshRenderer>();
    return _renderer.Get();
}

bool Curve3D::HaveCurveSettingsChanged() {
    // Every check runs, in this order, and brings its copy up to date: the result accumulates.
    WatchedMeshSettings& seen = lastSeen;
    bool changed = false;
    changed |= CheckFieldChanged(ringPointCount, seen.ringPointCount);
    changed |= CheckFieldChanged(flatPointCount, seen.flatPointCount);
    changed |= CheckFieldChanged(vertexDensity, seen.vertexDensity);
    changed |= CheckFieldChanged(type, seen.type);
    changed |= CheckFieldChanged(closeTilableMeshGap, seen.closeTilableMeshGap);
    // Clearing the tile is not a change by itself.
    if (meshToTile) changed |= CheckFieldChanged(meshToTile, seen.meshToTile);
    changed |= CheckFieldChanged(meshPrimaryAxis, seen.meshPrimaryAxis);
    changed |= CheckFieldChanged(clampAndStretchMeshToCurve, seen.clampAndStretchMeshToCurve);
    BezierCurve& path = *positionCurve;
    if (CheckFieldChanged(normalGenerationMode, seen.normalGenerationMode)) {
        changed = true;
        // The path holds its own copy of the mode.
        BindDataToPositionCurve();
        path.Recalculate(nullptr, nullptr);
    }
    changed |= CheckFieldChanged(static_cast<float>(samplesPerSegment), seen.samplesPerSegment);
    changed |= CheckTextureLayerChanged(mainTextureLayer, seen.mainTextureLayer);
    changed |= CheckTextureLayerChanged(backTextureLayer, seen.backTextureLayer);
    changed |= CheckTextureLayerChanged(endTextureLayer, seen.endTextureLayer);
    changed |= CheckTextureLayerChanged(edgeTextureLayer, seen.edgeTextureLayer);
    if (CheckFieldChanged(lockToPositionZero, seen.lockToPositionZero)) {
        changed = true;
        // The path holds its own copy of the lock; rewriting every point applies it to the stored
        // points (a locked point's mirrored handle follows each write).
        BindDataToPositionCurve();
        for (const auto& group : path.PointGroups) {
            for (PointGroupIndex index :
                 {PointGroupIndex::LeftTangent, PointGroupIndex::Position, PointGroupIndex::RightTangent})
                group->SetPositionLocal(index, group->GetPositionLocal(index, false));
        }
        path.Recalculate(nullptr, nullptr);
    }
    changed |= CheckSamplerChanged(*colorSampler, seen.constColor, seen.colorUseKeyframes);
    changed |= CheckSamplerChanged(*sizeSampler, seen.constSize, seen.sizeUseKeyframes);
    changed |= CheckSamplerChanged(*rotationSampler, seen.constRotation, seen.rotationUseKeyframes);
    changed |= CheckSamplerChanged(*arcOfTubeSampler, seen.constArcOfTube, seen.arcOfTubeUseKeyframes);
    changed |= CheckSamplerChanged(*thicknessSampler, seen.constThickness, seen.thicknessUseKeyframes);
    bool pathChanged = false;
    pathChanged |= CheckFieldChanged(path.automaticTangentSmoothing, seen.automaticTangentSmoothing);
    pathChanged |= CheckFieldChanged(path.automaticTangents, seen.automaticTangents);
    pathChanged |= CheckFieldChanged(path.isClosedLoop, seen.isClosedLoop);
    if (pathChanged) path.Recalculate(nullptr, nullptr);
    return changed || pathChanged;
}

bool Curve3D::CheckTextureLayerChanged(const TextureLayer& curr, TextureLayer& old) {
    if (curr.material == old.material && curr.settings == old.settings) return false;
    old = curr;
    return true;
}

bool Curve3D::ShouldUseMainTextureLayer() const {
    return type != MeshGenerationMode::NoMesh;
}

bool Curve3D::ShouldUseBackTextureLayer() const {
    return type != MeshGenerationMode::NoMesh && type != MeshGenerationMode::Mesh;
}

bool Curve3D::ShouldUseEdgeTextureLayer() const {
    return type == MeshGenerationMode::HollowTube || type == MeshGenerationMode::Flat ||
           type == MeshGenerationMode::Extrude;
}

bool Curve3D::ShouldUseEndTextureLayer() const {
    return !positionCurve->isClosedLoop;
}

void Curve3D::WriteMaterialsToRenderer() {
    std::vector<std::shared_ptr<engine::Material>> materials;
    if (ShouldUseMainTextureLayer()) materials.push_back(mainTextureLayer.material);
    if (ShouldUseBackTextureLayer()) materials.push_back(backTextureLayer.material);
    if (ShouldUseEdgeTextureLayer()) materials.push_back(edgeTextureLayer.material);
    if (ShouldUseEndTextureLayer()) materials.push_back(endTextureLayer.material);
    if (engine::MeshRenderer* renderer = Renderer()) renderer->sharedMaterials = std::move(materials);
}

void Curve3D::ReadMaterialsFromRenderer() {
    engine::MeshRenderer* renderer = Renderer();
    if (!renderer) return;
    const auto& materials = renderer->sharedMaterials;
    size_t next = 0;
    auto read = [&](bool used, TextureLayer& layer) {
        if (used && next < materials.size()) layer.material = materials[next++];
    };
    read(ShouldUseMainTextureLayer(), mainTextureLayer);
    read(ShouldUseBackTextureLayer(), backTextureLayer);
    read(ShouldUseEdgeTextureLayer(), edgeTextureLayer);
    read(ShouldUseEndTextureLayer(), endTextureLayer);
    if (static_cast<int>(materials.size()) < NumSubmeshesByCurveType(type)) WriteMaterialsToRenderer();
}

int Curve3D::NumSubmeshesByCurveType(MeshGenerationMode type) {
    return type == MeshGenerationMode::Cylinder ? 3 : 4;
}

void Curve3D::CacheAverageSize() {
    const auto points = sizeSampler->GetPoints(*positionCurve);
    if (points.empty() || !sizeSampler->UseKeyframes()) {
        averageSize = sizeSampler->constValue;
        return;
    }
    float sum = 0;
    for (const FloatSamplerPoint& point : points) sum += point.value;
    averageSize = sum / static_cast<float>(points.size());
}

void Curve3D::StoredMeshFields(engine::FieldVisitor& v) {
    auto layer = [&v](std::string_view name, TextureLayer& textureLayer) {
        v.Record(name, [&textureLayer](engine::FieldVisitor& l) { textureLayer.StoredFields(l); });
    };
    v.Field("averageSize", averageSize);
    v.Field("displayMeshCreatorId", displayMeshCreatorId);
    v.Field("isInitialized", isInitialized);
    v.Field("clampAndStretchMeshToCurve", clampAndStretchMeshToCurve);
    v.Bounded("vertexDensity", vertexDensity, 0, maxVertexDensity);
    v.Bounded("flatPointCount", flatPointCount, pointCountRange);
    v.Bounded("ringPointCount", ringPointCount, pointCountRange);
    v.Field("type", type);
    v.Field("closeTilableMeshGap", closeTilableMeshGap);
    StoreTileMesh(v, meshToTile);
    v.Field("meshPrimaryAxis", meshPrimaryAxis);
    layer("mainTextureLayer", mainTextureLayer);
    layer("backTextureLayer", backTextureLayer);
    layer("endTextureLayer", endTextureLayer);
    layer("edgeTextureLayer", edgeTextureLayer);
    v.Field("old_constSize", lastSeen.constSize);
    v.Field("old_constRotation", lastSeen.constRotation);
    v.Field("old_constColor", lastSeen.constColor);
    v.Field("old_constArcOfTube", lastSeen.constArcOfTube);
    v.Field("old_constThickness", lastSeen.constThickness);
    v.Field("old_sizeUseKeyframes", lastSeen.sizeUseKeyframes);
    v.Field("old_rotationUseKeyframes", lastSeen.rotationUseKeyframes);
    v.Field("old_colorUseKeyframes", lastSeen.colorUseKeyframes);
    v.Field("old_arcOfTubeUseKeyframes", lastSeen.arcOfTubeUseKeyframes);
    v.Field("old_thicknessUseKeyframes", lastSeen.thicknessUseKeyframes);
    v.Field("old_clampAndStretchMeshToCurve", lastSeen.clampAndStretchMeshToCurve);
    v.Field("old_lockToPositionZero", lastSeen.lockToPositionZero);
    v.Field("old_normalGenerationMode", lastSeen.normalGenerationMode);
    v.Field("old_vertexDensity", lastSeen.vertexDensity);
    v.Field("old_samplesPerSegment", lastSeen.samplesPerSegment);
    v.Field("old_flatPointCount", lastSeen.flatPointCount);
    v.Field("old_ringPointCount", lastSeen.ringPointCount);
    v.Field("old_type", lastSeen.type);
    v.Field("old_closeTilableMeshGap", lastSeen.closeTilableMeshGap);
    v.Field("old_isClosedLoop", lastSeen.isClosedLoop);
    v.Field("old_automaticTangents", lastSeen.automaticTangents);
    v.Field("old_automaticTangentSmoothing", lastSeen.automaticTangentSmoothing);
    v.Field("old_meshPrimaryAxis", lastSeen.meshPrimaryAxis);
    layer("old_mainTextureLayer", lastSeen.mainTextureLayer);
    layer("old_backTextureLayer", lastSeen.backTextureLayer);
    layer("old_endTextureLayer", lastSeen.endTextureLayer);
    layer("old_edgeTextureLayer", lastSeen.edgeTextureLayer);
    // The renderer's material list is not stored with the level; the layers' materials are. A template
    // that wires its renderer gets them as soon as the stored data is in.
    if (v.IsReading() && _renderer) WriteMaterialsToRenderer();
}

}  // namespace Marrowby::Quillon
