// The track-mesh members of Curve3D that are its own settings: the ring spacing, the average size and
// the stored mesh settings (the pipeline's state stored with them).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "engine/core/JsonFields.h"

namespace Marrowby::Quillon {

namespace {

// A tile mesh stored inline: its vertices, triangles (one list) and the uv and normal channels.
void StoreTileMesh(engine::FieldVisitor& v, std::shared_ptr<engine::Mesh>& mesh) {
    // With no mesh, writing leaves the record out altogether, while reading must go on because the
    // record may supply one.
    if (!mesh && !v.IsReading()) return;
    v.Record("meshToTile", [&mesh](engine::FieldVisitor& m) {
        // These locals start from the current mesh, so the same field calls below serve both
        // directions: writing sends them out, and reading fills them for a new mesh.
        std::string name = mesh ? mesh->name : "";
        std::vector<engine::Vector3> vertices = mesh ? mesh->vertices() : std::vector<engine::Vector3>{};
        std::vector<engine::Vector2> uv = mesh ? mesh->uv() : std::vector<engine::Vector2>{};
        std::vector<engine::Vector3> normals = mesh ? mesh->normals() : std::vector<engine::Vector3>{};
        // The triangles of all sub-meshes are joined in order, and reading puts the whole list
        // into sub-mesh 0. A mesh with two sub-meshes of 2 triangles each comes back with one
        // sub-mesh of 12 indices.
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
        // The new mesh is built apart and assigned only once every setter has succeeded, so a
        // failure leaves the caller's mesh as it was.
        auto read = std::make_shared<engine::Mesh>();
        try {
            read->name = name;
            read->SetVertices(std::move(vertices));
            read->SetUV(std::move(uv));
            read->SetNormals(std::move(normals));
            // Triangles go in last because their indices refer to the vertices set above.
            read->SetTriangles(std::vector<uint32_t>(triangles.begin(), triangles.end()), 0);
        } catch (const std::exception& e) {
            // A JSON reader gets to report the failure against a field of its input; with any
            // other reader it leaves as a FieldError that names the record.
            if (auto* json = dynamic_cast<engine::JsonFieldReader*>(&m)) json->Fail("triangles", e.what());
            throw engine::FieldError(std::string("meshToTile: ") + e.what());
        }
        mesh = std::move(read);
    });
}

}  // namespace

float Curve3D::DensityToDistance(float density) {
    // Handled before the division, since zero would divide by zero and a negative density would
    // give a negative distance.
    if (density <= 0) return _densityToDistanceDistanceMax;
    // Spacing falls as density rises: density 5 gives 10 / 5 = 2, or the maximum if that is
    // smaller. Densities close to zero are capped at the maximum too.
    return std::min(_densityToDistanceDistanceMax, 10 / density);
}

void Curve3D::CacheAverageSize() {
    const auto points = sizeSampler->GetPoints(*positionCurve);
    // The constant also applies when keyframes exist but are switched off. The empty case must
    // leave here, as the mean below divides by the number of points.
    if (points.empty() || !sizeSampler->UseKeyframes()) {
        averageSize = sizeSampler->constValue;
        return;
    }
    float sum = 0;
    for (const FloatSamplerPoint& point : points) sum += point.value;
    // A plain mean of the keyframe values, not weighted by the distance between them: values 1, 2
    // and 6 average to 3 wherever they lie on the path.
    averageSize = sum / static_cast<float>(points.size());
}

// One list of fields serves saving and loading. The quoted names are the stored keys, so renaming
// a member must leave its string alone or existing data will no longer match it.
void Curve3D::StoredMeshFields(engine::FieldVisitor& v) {
    // Each layer becomes a nested record, so the same inner field names can be used by every layer
    // without clashing.
    auto layer = [&v](std::string_view name, TextureLayer& textureLayer) {
        v.Record(name, [&textureLayer](engine::FieldVisitor& l) { textureLayer.StoredFields(l); });
    };
    v.Field("averageSize", averageSize);
    v.Field("displayMeshCreatorId", meshPipeline.displayMeshCreatorId);
    v.Field("isInitialized", isInitialized);
    v.Field("clampAndStretchMeshToCurve", clampAndStretchMeshToCurve);
    // Zero is within the bounds: DensityToDistance answers it with the largest spacing.
    v.Bounded("vertexDensity", vertexDensity, 0, MAX_VERTEX_DENSITY);
    v.Bounded("flatPointCount", flatPointCount, POINT_COUNT_RANGE);
    v.Bounded("ringPointCount", ringPointCount, POINT_COUNT_RANGE);
    v.Field("type", type);
    v.Field("closeTilableMeshGap", closeTilableMeshGap);
    StoreTileMesh(v, meshToTile);
    v.Field("meshPrimaryAxis", meshPrimaryAxis);
    // The layers have to be read before the end of this method, where a load writes their
    // materials to the renderer.
    layer("mainTextureLayer", mainTextureLayer);
    layer("backTextureLayer", backTextureLayer);
    layer("endTextureLayer", endTextureLayer);
    layer("edgeTextureLayer", edgeTextureLayer);
    // From here on the settings are the pipeline's last seen copies, held apart from the current
    // values above. Storing both keeps any difference between them across a save and load.
    v.Field("old_constSize", meshPipeline.lastSeen.constSize);
    v.Field("old_constRotation", meshPipeline.lastSeen.constRotation);
    v.Field("old_constColor", meshPipeline.lastSeen.constColor);
    v.Field("old_constArcOfTube", meshPipeline.lastSeen.constArcOfTube);
    v.Field("old_constThickness", meshPipeline.lastSeen.constThickness);
    v.Field("old_sizeUseKeyframes", meshPipeline.lastSeen.sizeUseKeyframes);
    v.Field("old_rotationUseKeyframes", meshPipeline.lastSeen.rotationUseKeyframes);
    v.Field("old_colorUseKeyframes", meshPipeline.lastSeen.colorUseKeyframes);
    v.Field("old_arcOfTubeUseKeyframes", meshPipeline.lastSeen.arcOfTubeUseKeyframes);
    v.Field("old_thicknessUseKeyframes", meshPipeline.lastSeen.thicknessUseKeyframes);
    v.Field("old_clampAndStretchMeshToCurve", meshPipeline.lastSeen.clampAndStretchMeshToCurve);
    v.Field("old_lockToPositionZero", meshPipeline.lastSeen.lockToPositionZero);
    v.Field("old_normalGenerationMode", meshPipeline.lastSeen.normalGenerationMode);
    v.Field("old_vertexDensity", meshPipeline.lastSeen.vertexDensity);
    v.Field("old_samplesPerSegment", meshPipeline.lastSeen.samplesPerSegment);
    v.Field("old_flatPointCount", meshPipeline.lastSeen.flatPointCount);
    v.Field("old_ringPointCount", meshPipeline.lastSeen.ringPointCount);
    v.Field("old_type", meshPipeline.lastSeen.type);
    v.Field("old_closeTilableMeshGap", meshPipeline.lastSeen.closeTilableMeshGap);
    v.Field("old_isClosedLoop", meshPipeline.lastSeen.isClosedLoop);
    v.Field("old_automaticTangents", meshPipeline.lastSeen.automaticTangents);
    v.Field("old_automaticTangentSmoothing", meshPipeline.lastSeen.automaticTangentSmoothing);
    v.Field("old_meshPrimaryAxis", meshPipeline.lastSeen.meshPrimaryAxis);
    layer("old_mainTextureLayer", meshPipeline.lastSeen.mainTextureLayer);
    layer("old_backTextureLayer", meshPipeline.lastSeen.backTextureLayer);
    layer("old_endTextureLayer", meshPipeline.lastSeen.endTextureLayer);
    layer("old_edgeTextureLayer", meshPipeline.lastSeen.edgeTextureLayer);
    // The renderer's material list is not stored with the level; the layers' materials are. A template
    // that wires its renderer gets them as soon as the stored data is in.
    if (v.IsReading() && meshPipeline._renderer) WriteMaterialsToRenderer();
}

}  // namespace Marrowby::Quillon
