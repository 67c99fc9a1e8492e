#pragma once

#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/PointOnCurve.h"
#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/TextureGenerationMode.h"
#include "curve/mesh/TextureLayerSettings.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// What one generation reads from its snapshot, whatever way it builds the mesh: the path and profile
// copies (checked present, their keyframe distances cached against the path), the lookups at a distance
// along the path, and the checks of the settings.
class MeshGeneratorInputs {
public:
    explicit MeshGeneratorInputs(MeshGeneratorData& data);

    // Profile lookups at a distance, with the cached keyframe distances.
    float GetSizeAtDistance(float distance) const;
    float GetTubeArcAtDistance(float distance) const;
    float GetThicknessAtDistance(float distance) const;
    float GetRotationAtDistance(float distance) const;
    engine::Color32 GetColorAtDistance(float distance) const;
    // Where the area under 1 / size from the start of the path reaches `area`.
    float GetDistanceByArea(float area) const;

    // std::invalid_argument unless the ring modes can build the snapshot: the point counts the mode
    // uses at least 2, the extrude profile there for Extrude, a path with length.
    void RequireRingInputs() const;
    // The sampled points' list closed: on a loop, a copy of the first at the end of the path, so that the
    // last ring lies on the first and the surface closes.
    void CloseLoop(std::vector<PointOnCurve>& sampled) const;
    // NotImplementedError for a texture rule that none of the modes supports.
    static void RequireTextureMode(TextureGenerationMode mode);
    static engine::Vector2 GetFlatUV(engine::Vector3 relative, const TextureLayerSettings& settings,
                                     engine::Vector3 right, engine::Vector3 up);

protected:
    MeshGeneratorData& data_;
    FloatSampler& sizeSampler;
    FloatSampler& tubeArcSampler;
    FloatSampler& thicknessSampler;
    FloatSampler& rotationSampler;
    ColorSampler& colorSampler;
    ExtrudeSampler* extrudeSampler;
    bool IsClosedLoop;
    BezierCurve& curve;
    float curveLength = 0;
    // Only a tube or a cylinder has a partial arc: when any stored arc keyframe (or the constant) is
    // not 360.
    bool isPartialArc = false;
    int RingPointCount;
    TextureLayerSettings endTextureLayer;
};

}  // namespace Marrowby::Quillon
