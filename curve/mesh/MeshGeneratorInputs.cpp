/*
 * Binds one generation to its snapshot: the constructor takes references to the path and profiles,
 * lets each profile cache its keyframe distances against that path, then derives the path's length
 * and whether the arc is partial. The lookups hand a distance to the matching profile together
 * with the same path, so they rely on that caching. RequireRingInputs tests settings that the
 * constructor accepts, and for a cylinder it depends on the derived arc flag.
 */
#include "curve/mesh/MeshGeneratorInputs.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "curve/geometry/Errors.h"

namespace Marrowby::Quillon {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

// The reference leads into an object the snapshot owns, so the snapshot must outlive whatever
// keeps it.
template <class T>
T& Require(const std::unique_ptr<T>& part, const char* name) {
    if (!part) throw std::invalid_argument(std::string("MeshGenerator: the snapshot has no ") + name);
    return *part;
}

// With a count of 1, the stretched and tiled texture coordinates across a ring would divide by n -
// 1 = 0.
void RequirePointCount(int count, const char* name) {
    if (count < 2)
        throw std::invalid_argument("MeshGenerator: " + std::string(name) + " is " + std::to_string(count) +
                                    "; a ring needs at least 2 points");
}

std::string ModeName(TextureGenerationMode mode) {
    switch (mode) {
        case TextureGenerationMode::Stretch:
            return "Stretch";
        case TextureGenerationMode::Tile:
            return "Tile";
        case TextureGenerationMode::Flat:
            return "Flat";
    }
    // Reached only by a value outside the cases above, which is shown as its number.
    return std::to_string(static_cast<int>(mode));
}

}  // namespace

MeshGeneratorInputs::MeshGeneratorInputs(MeshGeneratorData& data)
    : data_(data),
      sizeSampler(Require(data.sizeSampler, "size profile")),
      tubeArcSampler(Require(data.tubeArcSampler, "arc profile")),
      thicknessSampler(Require(data.thicknessSampler, "thickness profile")),
      rotationSampler(Require(data.rotationSampler, "rotation profile")),
      colorSampler(Require(data.colorSampler, "colour profile")),
      extrudeSampler(data.extrudeSampler.get()),
      IsClosedLoop(data.IsClosedLoop),
      curve(Require(data.curve, "path")),
      RingPointCount(data.RingPointCount),
      endTextureLayer(data.endTextureLayer) {
    // Null is accepted here, since only the Extrude mode needs this profile; RequireRingInputs
    // rejects it for that mode.
    if (extrudeSampler) extrudeSampler->CacheDistances(curve);
    sizeSampler.CacheDistances(curve);
    colorSampler.CacheDistances(curve);
    tubeArcSampler.CacheDistances(curve);
    thicknessSampler.CacheDistances(curve);
    rotationSampler.CacheDistances(curve);
    curveLength = curve.GetLength();

    const MeshGenerationMode mode = data.CurveType;
    // Keyframes of 360, 360 and 270 make the arc partial for the whole path, not just near the
    // last one. The comparison is exact, so 359.9 counts as partial too.
    if (mode == MeshGenerationMode::HollowTube || mode == MeshGenerationMode::Cylinder) {
        // Every stored keyframe counts, even one past the end of an open path.
        if (tubeArcSampler.UseKeyframes())
            isPartialArc = std::any_of(tubeArcSampler.points.begin(), tubeArcSampler.points.end(),
                                       [](const auto& point) { return point->value != 360.0f; });
        else
            isPartialArc = tubeArcSampler.constValue != 360.0f;
    }
}

float MeshGeneratorInputs::GetSizeAtDistance(float distance) const {
    return sizeSampler.GetValueAtDistance(distance, curve, true);
}

float MeshGeneratorInputs::GetTubeArcAtDistance(float distance) const {
    return tubeArcSampler.GetValueAtDistance(distance, curve, true);
}

float MeshGeneratorInputs::GetThicknessAtDistance(float distance) const {
    return thicknessSampler.GetValueAtDistance(distance, curve, true);
}

float MeshGeneratorInputs::GetRotationAtDistance(float distance) const {
    return rotationSampler.GetValueAtDistance(distance, curve, true);
}

Color32 MeshGeneratorInputs::GetColorAtDistance(float distance) const {
    return Color32::FromColor(colorSampler.GetValueAtDistance(distance, curve, true));
}

float MeshGeneratorInputs::GetDistanceByArea(float area) const {
    return sizeSampler.GetDistanceByAreaUnderInverseCurve(area, IsClosedLoop, curveLength, curve);
}

void MeshGeneratorInputs::RequireRingInputs() const {
    const MeshGenerationMode mode = data_.CurveType;
    RequirePointCount(RingPointCount, "ringPointCount");
    // A whole cylinder passes with any FlatPointCount; a partial one needs at least 2.
    if (mode == MeshGenerationMode::Flat || (mode == MeshGenerationMode::Cylinder && isPartialArc))
        RequirePointCount(data_.FlatPointCount, "flatPointCount");
    if (mode == MeshGenerationMode::Extrude && !extrudeSampler)
        throw std::invalid_argument(
            "MeshGenerator: the snapshot has no extrude profile for the Extrude mode");
    // The negated test also rejects a NaN length, which `curveLength <= 0` would let through.
    if (!(curveLength > 0)) throw std::invalid_argument("MeshGenerator: the path has no length");
}

void MeshGeneratorInputs::CloseLoop(std::vector<PointOnCurve>& sampled) const {
    if (!IsClosedLoop) return;
    // The list must hold a point by now, as front() needs one to copy.
    PointOnCurve seam = sampled.front();
    // Only the place along the path changes: on a loop of length 12 with 4 segments, the seam gets
    // distance 12, time 1 and segment 3.
    seam.distanceFromStartOfCurve = curveLength;
    seam.time = 1;
    seam.segmentIndex = curve.NumSegments() - 1;
    sampled.push_back(seam);
}

void MeshGeneratorInputs::RequireTextureMode(TextureGenerationMode mode) {
    if (mode != TextureGenerationMode::Stretch && mode != TextureGenerationMode::Tile &&
        mode != TextureGenerationMode::Flat)
        throw NotImplementedError("TextureGenerationMode '" + ModeName(mode) + "' is not yet supported");
}

Vector2 MeshGeneratorInputs::GetFlatUV(Vector3 relative, const TextureLayerSettings& settings, Vector3 right,
                                       Vector3 up) {
    // If `right` has length 1 / (2 * size), the factor AddPlate applies, a vertex `size` out along
    // it gives a = 0.5 at scale 1 and so the coordinate 1; the centre gives 0.5.
    const float a = Vector3::Dot(relative, right) * settings.scale;
    const float b = Vector3::Dot(relative, up) * settings.scale;
    return settings.textureDirection == TextureDirection::x ? Vector2(a + 0.5f, b + 0.5f)
                                                            : Vector2(b + 0.5f, a + 0.5f);
}

}  // namespace Marrowby::Quillon
