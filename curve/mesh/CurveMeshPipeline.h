#pragma once

#include <memory>

#include "curve/mesh/MeshGenerationMode.h"
#include "curve/mesh/MeshGeneratorOutput.h"
#include "curve/mesh/TextureLayer.h"
#include "curve/mesh/WatchedMeshSettings.h"
#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Marrowby::Quillon {

class Curve3D;

// The way from a curve component's mesh settings to the mesh its object shows, main thread only: the
// check that tells an editing tool whether a setting that shapes the mesh changed, the request to the
// world's generator thread, the finished mesh taken into the display mesh and the collider, and the
// material list that matches the sub-meshes of the current mode. It reads the settings of the curve
// that owns it.
class CurveMeshPipeline {
public:
    explicit CurveMeshPipeline(Curve3D& curve) : curve_(curve) {}
    CurveMeshPipeline(const CurveMeshPipeline&) = delete;
    CurveMeshPipeline& operator=(const CurveMeshPipeline&) = delete;

    // While a request is being generated, any number of calls make one follow-up request.
    void RequestMeshUpdate();
    // Issues a wanted request, then applies a finished result; `checkIfSettingsChanged` first runs
    // HaveCurveSettingsChanged.
    void UpdateMesh(bool checkIfSettingsChanged);

    // True when a watched setting changed since the last call; every check runs, in a fixed order, and
    // brings its copy in `lastSeen` up to date.
    bool HaveCurveSettingsChanged();
    template <class T>
    static bool CheckFieldChanged(const T& field, T& oldField) {
        if (field == oldField) return false;
        oldField = field;
        return true;
    }
    // The same material object and the same rule are no change.
    static bool CheckTextureLayerChanged(const TextureLayer& curr, TextureLayer& old);

    // The object's mesh filter and renderer, looked up on first use; null when it has none.
    engine::MeshFilter* Filter();
    engine::MeshRenderer* Renderer();

    // Which texture layers the current mode and path use; material i of the renderer's list is the one
    // of sub-mesh i of the generated mesh.
    bool ShouldUseMainTextureLayer() const;
    bool ShouldUseBackTextureLayer() const;
    bool ShouldUseEdgeTextureLayer() const;
    bool ShouldUseEndTextureLayer() const;
    void WriteMaterialsToRenderer();
    void ReadMaterialsFromRenderer();
    static int NumSubmeshesByCurveType(MeshGenerationMode type);

    bool isWaitingForMeshResults = false;  // a request of the curve is being generated
    bool wantsUpdate = false;              // another request once the pending one is collected
    std::shared_ptr<engine::Mesh> displayMesh;
    int displayMeshCreatorId = -1;                // instance id of the component that made displayMesh
    engine::Ref<engine::MeshCollider> collider;   // found on first use; receives the display mesh
    engine::Ref<engine::MeshFilter> _filter;      // see Filter()
    engine::Ref<engine::MeshRenderer> _renderer;  // see Renderer()
    WatchedMeshSettings lastSeen;                 // the settings as HaveCurveSettingsChanged last saw them

private:
    void ShowMesh(MeshGeneratorOutput& output);

    Curve3D& curve_;
};

}  // namespace Marrowby::Quillon
