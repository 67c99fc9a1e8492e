/*
 * Builds, stores and queries a track: a path in local space plus six profiles sampled by distance
 * along it. The constructor fills the path and profiles with defaults through Clear, and loading
 * then writes into those same objects before the path's tables and the identifier map are rebuilt.
 * Queries ask the path or a profile for its value at a distance, and places and directions are
 * then carried into world space by the object's transform. Profiles are resolved against the path,
 * so the path is recalculated first wherever both are rebuilt.
 */
#include "curve/geometry/Curve3D.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "curve/geometry/ClosestPointOnCurve.h"
#include "curve/geometry/Errors.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Marrowby::Quillon {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Registers `object` under its stored identifier; a second holder of one identifier is an error.
void Register(SelectableGUIDFactory& factory, SelectableGUID guid, void* object) {
    if (!factory.Objects.emplace(guid.id, object).second)
        throw std::invalid_argument("Curve3D: identifier " + std::to_string(guid.id) + " is held twice");
}

}  // namespace

Curve3D::Curve3D() {
    // StoredFields and the queries dereference the path and the profiles without a null test, so
    // they have to exist before anything else runs.
    Clear();
}

Curve3D::~Curve3D() = default;

// Serves both reading and writing. The strings name the entries in stored data, so a member can be
// renamed freely, but changing its string cuts it off from data already stored.
void Curve3D::StoredFields(engine::FieldVisitor& v) {
    auto record = [&v](std::string_view name, auto& sampler) {
        v.Record(name, [&sampler](engine::FieldVisitor& s) { sampler->StoredFields(s); });
    };
    engine::ListField(v, "selectedPoints", selectedPoints,
                      [](SelectableGUID& guid, engine::FieldVisitor& g) { guid.StoredFields(g); });
    v.Field("shiftControlState", shiftControlState);
    v.Field("placeLockedPoints", placeLockedPoints);
    v.Field("splitInsertionBehaviour", splitInsertionBehaviour);
    v.Record("guidFactory", [this](engine::FieldVisitor& f) { guidFactory.StoredFields(f); });
    record("sizeSampler", sizeSampler);
    record("arcOfTubeSampler", arcOfTubeSampler);
    record("thicknessSampler", thicknessSampler);
    record("rotationSampler", rotationSampler);
    record("colorSampler", colorSampler);
    record("extrudeSampler", extrudeSampler);
    engine::ListField(v, "previousRotations", previousRotations,
                      [](float& value, engine::FieldVisitor& e) { e.Field("", value); });
    record("positionCurve", positionCurve);
    v.Field("showPositionHandles", display.showPositionHandles);
    v.Field("showPointSelectionWindow", display.showPointSelectionWindow);
    v.Field("showNormals", display.showNormals);
    v.Field("showTangents", display.showTangents);
    v.Field("mainCategoryExpanded", display.mainCategoryExpanded);
    v.Field("meshGenerationCategoryExpanded", display.meshGenerationCategoryExpanded);
    v.Field("textureCategoryExpanded", display.textureCategoryExpanded);
    v.Field("preferencesCategoryExpanded", display.preferencesCategoryExpanded);
    v.Field("advancedCategoryExpanded", display.advancedCategoryExpanded);
    v.Field("editMode", editMode);
    v.Field("lockToPositionZero", lockToPositionZero);
    v.Field("normalGenerationMode", normalGenerationMode);
    v.Bounded("samplesPerSegment", samplesPerSegment, SAMPLES_PER_SEGMENT_RANGE);
    StoredMeshFields(v);
    // Writing ends here, since the rest only rebuilds state derived from the fields just read.
    if (!v.IsReading()) return;
    // The path works from its own copies of the lock and normal modes, so the loaded values must
    // reach it before its frames are computed.
    BindDataToPositionCurve();
    // Control points that far apart give a length beyond a float, and no place on the track is finite.
    positionCurve->Recalculate();
    if (!std::isfinite(positionCurve->GetLength()))
        v.Fail("positionCurve", "the path's length is beyond a float's range (its points are too far apart)");
    // Comes after the path's Recalculate because the open-path keyframe lists are worked out
    // against the finished path.
    AfterLoading();
}

void Curve3D::AfterLoading() {
    try {
        const auto samplers = DistanceSamplers();
        for (ISampler* sampler : samplers) sampler->RecalculateOpenCurveOnlyPoints(*positionCurve);
        // Emptied first, or a second load would collide with the identifiers registered by the one
        // before.
        guidFactory.Objects.clear();
        // The cast to void* gives the address of the complete object, whichever base ISamplerPoint
        // is within it.
        for (ISampler* sampler : samplers)
            for (ISamplerPoint* point : sampler->AllPoints())
                Register(guidFactory, point->GetGUID(), dynamic_cast<void*>(point));
        // Each extrude keyframe holds a cross-section with control point groups of its own, and
        // these share one identifier space with the keyframes and the path's groups.
        for (const auto& point : extrudeSampler->points)
            for (const auto& group : point->value->PointGroups)
                Register(guidFactory, group->guid, group.get());
        // Registered last, so a duplicate found among the keyframes or cross-sections leaves all
        // the path's groups out of the map.
        for (const auto& group : positionCurve->PointGroups) Register(guidFactory, group->guid, group.get());
    } catch (const std::invalid_argument&) {
        // A duplicate identifier only leaves the rest out of the editing map; the track still works.
    }
}

void Curve3D::Clear() {
    constexpr float INF = engine::Mathf::INF;
    sizeSampler = std::make_unique<FloatSampler>("Size", 0.2f, Curve3DEditMode::Size, 0.0f, INF);
    rotationSampler = std::make_unique<FloatSampler>("Rotation", 0.0f, Curve3DEditMode::Rotation, -INF, INF);
    arcOfTubeSampler = std::make_unique<FloatSampler>("Arc", 180.0f, Curve3DEditMode::Arc, 0.0f, 360.0f);
    thicknessSampler =
        std::make_unique<FloatSampler>("Thickness", 0.05f, Curve3DEditMode::Thickness, 0.0f, INF);
    colorSampler = std::make_unique<ColorSampler>("Color", Curve3DEditMode::Color);
    positionCurve = std::make_unique<BezierCurve>();
    positionCurve->owner = this;
    positionCurve->Initialize();
    positionCurve->Recalculate();
    // Built last because its constructor takes the path, which must already be initialised and
    // recalculated.
    extrudeSampler = std::make_unique<ExtrudeSampler>("Extrude", Curve3DEditMode::Extrude, *positionCurve);
}

// These are copies: a later change to lockToPositionZero or normalGenerationMode does not reach
// the path until this runs again.
void Curve3D::BindDataToPositionCurve() {
    positionCurve->owner = this;
    positionCurve->dimensionLockMode = lockToPositionZero;
    positionCurve->normalGenerationMode = normalGenerationMode;
}

void Curve3D::Recalculate() {
    // The path goes first, then the cross-sections in list order, as each one needs the hint
    // returned by its predecessor; the first gets null.
    positionCurve->Recalculate(nullptr, nullptr);
    // Each cross-section starts its frames on the side of the previous one.
    const PointOnCurve* hint = nullptr;
    for (const auto& point : extrudeSampler->points) {
        point->value->owner = this;
        hint = point->value->Recalculate(hint, nullptr);
    }
}

// The pointers are borrowed from the unique_ptr members and dangle once Clear replaces the
// profiles. AfterLoading registers keyframes in this order, which decides which holder of a
// duplicate identifier is kept.
std::array<ISampler*, 6> Curve3D::DistanceSamplers() const {
    return {sizeSampler.get(),  rotationSampler.get(),  extrudeSampler.get(),
            colorSampler.get(), arcOfTubeSampler.get(), thicknessSampler.get()};
}

// The switch has no default, so a value outside the enum falls through to the throw. Stored modes
// have the range 0 to 6, all of which have a case.
IActiveElement& Curve3D::ActiveElement() {
    switch (editMode) {
        case Curve3DEditMode::PositionCurve:
            return *positionCurve;
        case Curve3DEditMode::Rotation:
            return *rotationSampler;
        case Curve3DEditMode::Size:
            return *sizeSampler;
        case Curve3DEditMode::Extrude:
            return *extrudeSampler;
        case Curve3DEditMode::Color:
            return *colorSampler;
        case Curve3DEditMode::Arc:
            return *arcOfTubeSampler;
        case Curve3DEditMode::Thickness:
            return *thicknessSampler;
    }
    throw NotImplementedError("Curve3D::ActiveElement: edit mode " +
                              std::to_string(static_cast<int>(editMode)) + " has no element");
}

// The distance is measured on the local path, so on an object scaled by 2 a distance of 5 lies 10
// world units along the track.
PointOnCurve Curve3D::GetPointAtDistanceAlongCurve(float distance) const {
    PointOnCurve point = positionCurve->GetPointAtDistance(distance, true);
    point.FromLocalToWorld(transform());
    return point;
}

Vector3 Curve3D::GetPositionAtDistanceAlongCurve(float distance) const {
    // Only the position is read from this point, so the second argument is false where the full
    // query passes true.
    PointOnCurve point = positionCurve->GetPointAtDistance(distance, false);
    point.FromLocalToWorld(transform());
    return point.position;
}

Vector3 Curve3D::GetTangentAtDistanceAlongCurve(float distance) const {
    return GetPointAtDistanceAlongCurve(distance).tangent;
}

Vector3 Curve3D::GetReferenceAtDistanceAlongCurve(float distance, bool applyRotation) const {
    float angle = GetRotationAtDistanceAlongCurve(distance);
    PointOnCurve point = GetPointAtDistanceAlongCurve(distance);
    if (!applyRotation) return point.reference;
    // The turn happens after the move to world space, about the world tangent. A rotation of 0
    // leaves the reference as it is, and 180 points it the opposite way.
    return Quaternion::AngleAxis(angle, point.tangent) * point.reference;
}

// Like the other profile queries, this applies no transform to the value, so a size is not
// multiplied by the object's scale.
float Curve3D::GetSizeAtDistanceAlongCurve(float distance) const {
    return sizeSampler->GetValueAtDistance(distance, *positionCurve, false);
}

float Curve3D::GetRotationAtDistanceAlongCurve(float distance) const {
    return rotationSampler->GetValueAtDistance(distance, *positionCurve, false);
}

float Curve3D::GetArcAtDistanceAlongCurve(float distance) const {
    return arcOfTubeSampler->GetValueAtDistance(distance, *positionCurve, false);
}

float Curve3D::GetThicknessAtDistanceAlongCurve(float distance) const {
    return thicknessSampler->GetValueAtDistance(distance, *positionCurve, false);
}

engine::Color Curve3D::GetColorAtDistanceAlongCurve(float distance) const {
    return colorSampler->GetValueAtDistance(distance, *positionCurve, false);
}

// The search runs in local space: with the object at (10, 0, 0), unrotated and unscaled, the world
// position (12, 0, 0) is searched as (2, 0, 0). The segment and time found become a distance, and
// the ordinary distance query then supplies the world-space point with its frame.
PointOnCurve Curve3D::GetClosestPointOnCurve(Vector3 worldPosition) const {
    int segmentIndex = -1;
    float time = 0;
    ClosestPointOnCurve::GetClosestPoint(*positionCurve, transform().InverseTransformPoint(worldPosition),
                                         segmentIndex, time);
    return GetPointAtDistanceAlongCurve(positionCurve->GetDistanceAtSegmentIndexAndTime(segmentIndex, time));
}

Vector3 Curve3D::GetClosestPositionOnCurve(Vector3 worldPosition) const {
    return GetClosestPointOnCurve(worldPosition).position;
}

// Replaces the whole snapshot, so entry i matches keyframe i of the list GetPoints gave at this
// call, not of one edited since.
void Curve3D::CopyRotations() {
    previousRotations.clear();
    for (const FloatSamplerPoint& point : rotationSampler->GetPoints(*positionCurve))
        previousRotations.push_back(point.value);
}

}  // namespace Marrowby::Quillon
