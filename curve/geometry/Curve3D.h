#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/ClickShiftControlState.h"
#include "curve/geometry/Curve3DDisplay.h"
#include "curve/geometry/Curve3DEditMode.h"
#include "curve/geometry/CurveNormalGenerationMode.h"
#include "curve/geometry/DimensionLockMode.h"
#include "curve/geometry/IActiveElement.h"
#include "curve/geometry/PointOnCurve.h"
#include "curve/geometry/SelectableGUID.h"
#include "curve/geometry/SelectableGUIDFactory.h"
#include "curve/geometry/SplitInsertionNeighborModification.h"
#include "curve/mesh/CurveMeshPipeline.h"
#include "curve/mesh/MeshGenerationMode.h"
#include "curve/mesh/MeshPrimaryAxis.h"
#include "curve/mesh/TextureLayer.h"
#include "curve/samplers/ColorSampler.h"
#include "curve/samplers/ExtrudeSampler.h"
#include "curve/samplers/FloatSampler.h"
#include "curve/samplers/ISampler.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Marrowby::Quillon {

// The component that makes its object a track: it owns the position path, in its object's local space,
// the six profiles along it and the settings of the track mesh, and answers world-space queries.
//
// A new component holds the default curve of Clear, so stored data that leaves a profile out keeps
// the default one.
class Curve3D : public engine::Component {
public:
    // Names editing shows for the edit modes, by value of Curve3DEditMode.
    static constexpr std::array<std::string_view, 7> editModeCategories = {
        "Position", "Rotation", "Size", "Extrude", "Color", "Arc", "Thickness"};

    // Fields in declaration order; the stored ones are listed in StoredFields.
    engine::Matrix4x4 clipSpaceToWorldSpace = engine::Matrix4x4::Zero();  // editing support
    engine::Matrix4x4 worldSpaceToClipSpace = engine::Matrix4x4::Zero();  // editing support
    std::vector<SelectableGUID> selectedPoints;                           // editing support
    ClickShiftControlState shiftControlState = ClickShiftControlState::none;
    bool placeLockedPoints = true;  // new control points are created locked
    SplitInsertionNeighborModification splitInsertionBehaviour =
        SplitInsertionNeighborModification::DoNotModifyNeighbors;
    SelectableGUIDFactory guidFactory;
    // The profiles; never null.
    std::unique_ptr<FloatSampler> sizeSampler;
    std::unique_ptr<FloatSampler> arcOfTubeSampler;
    std::unique_ptr<FloatSampler> thicknessSampler;
    std::unique_ptr<FloatSampler> rotationSampler;  // degrees
    std::unique_ptr<ColorSampler> colorSampler;
    std::unique_ptr<ExtrudeSampler> extrudeSampler;
    std::vector<float> previousRotations;        // the rotation keyframe values at the last CopyRotations
    std::unique_ptr<BezierCurve> positionCurve;  // never null
    Curve3DDisplay display;                      // what an editor shows of it; stored, never used in play
    Curve3DEditMode editMode = Curve3DEditMode::PositionCurve;       // selects ActiveElement
    DimensionLockMode lockToPositionZero = DimensionLockMode::none;  // copied into the path
    CurveNormalGenerationMode normalGenerationMode =
        CurveNormalGenerationMode::MinimumDistance;  // copied into the path
    int samplesPerSegment = 50;                      // samples per segment of the arc-length table

    // What stored data may ask for; beyond these a table or a mesh would not fit in memory.
    static constexpr engine::StoredRange SAMPLES_PER_SEGMENT_RANGE{2, 1000};
    static constexpr engine::StoredRange POINT_COUNT_RANGE{2, 1024};  // flatPointCount, ringPointCount
    static constexpr float MAX_VERTEX_DENSITY = 1000;

    // Track mesh: settings. The pipeline that turns them into the object's mesh is meshPipeline.
    static constexpr float _densityToDistanceDistanceMax = 100;  // the largest ring spacing
    float averageSize = 0;                                       // filled by CacheAverageSize
    bool isInitialized = false;
    bool clampAndStretchMeshToCurve = true;  // Mesh mode: one tile stretched over the whole path
    float vertexDensity = 40;                // rings per 10 units of path
    int flatPointCount = 3;                  // points across a strip and a cylinder's flat face
    int ringPointCount = 8;                  // points per ring of a tube, cylinder or extrusion
    MeshGenerationMode type = MeshGenerationMode::HollowTube;
    float closeTilableMeshGap = 0;  // Mesh mode: extra gap between tiles; negative overlaps
    std::shared_ptr<engine::Mesh> meshToTile;
    MeshPrimaryAxis meshPrimaryAxis = MeshPrimaryAxis::Auto;
    TextureLayer mainTextureLayer{nullptr};
    TextureLayer backTextureLayer{nullptr};
    TextureLayer endTextureLayer{nullptr};
    TextureLayer edgeTextureLayer{nullptr};
    // The request and collect protocol, change detection and materials, with their state.
    CurveMeshPipeline meshPipeline{*this};

    // Track mesh pipeline, main thread only. Every frame: issue a wanted request, apply a finished result.
    void OnUpdate() override { UpdateMesh(false); }
    // Asks for a new mesh; while one is being generated, any number of calls make one follow-up request.
    void RequestMeshUpdate() { meshPipeline.RequestMeshUpdate(); }
    // `checkIfSettingsChanged` first runs HaveCurveSettingsChanged, for an editing tool.
    void UpdateMesh(bool checkIfSettingsChanged) { meshPipeline.UpdateMesh(checkIfSettingsChanged); }
    float GetVertexDensityDistance() const { return DensityToDistance(vertexDensity); }
    // The ring spacing of a density: 10 / density, at most _densityToDistanceDistanceMax.
    static float DensityToDistance(float density);
    // The object's mesh filter and renderer, looked up on first use; null when it has none.
    engine::MeshFilter* Filter() { return meshPipeline.Filter(); }
    engine::MeshRenderer* Renderer() { return meshPipeline.Renderer(); }

    // Change detection and materials, for an editing tool (see CurveMeshPipeline).
    bool HaveCurveSettingsChanged() { return meshPipeline.HaveCurveSettingsChanged(); }
    template <class T>
    static bool CheckFieldChanged(const T& field, T& oldField) {
        return CurveMeshPipeline::CheckFieldChanged(field, oldField);
    }
    static bool CheckTextureLayerChanged(const TextureLayer& curr, TextureLayer& old) {
        return CurveMeshPipeline::CheckTextureLayerChanged(curr, old);
    }
    bool ShouldUseMainTextureLayer() const { return meshPipeline.ShouldUseMainTextureLayer(); }
    bool ShouldUseBackTextureLayer() const { return meshPipeline.ShouldUseBackTextureLayer(); }
    bool ShouldUseEdgeTextureLayer() const { return meshPipeline.ShouldUseEdgeTextureLayer(); }
    bool ShouldUseEndTextureLayer() const { return meshPipeline.ShouldUseEndTextureLayer(); }
    void WriteMaterialsToRenderer() { meshPipeline.WriteMaterialsToRenderer(); }
    void ReadMaterialsFromRenderer() { meshPipeline.ReadMaterialsFromRenderer(); }
    static int NumSubmeshesByCurveType(MeshGenerationMode type) {
        return CurveMeshPipeline::NumSubmeshesByCurveType(type);
    }
    void OnCurveTypeChanged() { WriteMaterialsToRenderer(); }
    void CacheAverageSize();
    // The stored mesh settings, a part of StoredFields.
    void StoredMeshFields(engine::FieldVisitor& v);

    Curve3D();
    ~Curve3D() override;

    void StoredFields(engine::FieldVisitor& v) override;
    void OnCreate() override { Recalculate(); }

    // Resets to the default curve: the two-group path, recalculated, and the default profiles.
    void Clear();
    // The path follows this component: its owner, lock mode and normal mode.
    void BindDataToPositionCurve();

    // Rebuilds the arc-length tables and frames of the path and of the cross-sections.
    void Recalculate();

    // size, rotation, extrude, color, arc, thickness.
    std::array<ISampler*, 6> DistanceSamplers() const;
    // The element editMode selects; NotImplementedError for a value outside the seven modes.
    IActiveElement& ActiveElement();

    // World-space queries at a distance in curve-local units.
    PointOnCurve GetPointAtDistanceAlongCurve(float distance) const;
    engine::Vector3 GetPositionAtDistanceAlongCurve(float distance) const;
    engine::Vector3 GetTangentAtDistanceAlongCurve(float distance) const;
    // The up of the frame at a distance, turned about the tangent by the rotation profile when asked.
    engine::Vector3 GetReferenceAtDistanceAlongCurve(float distance, bool applyRotation) const;

    // Profile values at a distance, with keyframe distances computed afresh.
    float GetSizeAtDistanceAlongCurve(float distance) const;
    float GetRotationAtDistanceAlongCurve(float distance) const;  // degrees
    float GetArcAtDistanceAlongCurve(float distance) const;
    float GetThicknessAtDistanceAlongCurve(float distance) const;
    engine::Color GetColorAtDistanceAlongCurve(float distance) const;

    // The point of the path nearest to a world position, in world space with its frame.
    PointOnCurve GetClosestPointOnCurve(engine::Vector3 worldPosition) const;
    engine::Vector3 GetClosestPositionOnCurve(engine::Vector3 worldPosition) const;

    // previousRotations = the values of the rotation keyframes in use.
    void CopyRotations();

    float CurveLength() const { return positionCurve->GetLength(); }
    bool IsClosedLoop() const { return positionCurve->isClosedLoop; }

private:
    // Rebuilds what stored data does not hold: open-path keyframe lists and the identifier map.
    void AfterLoading();
};

}  // namespace Marrowby::Quillon
