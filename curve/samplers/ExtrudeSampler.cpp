/*
 * Finds the cross-section of an extrusion at a distance along the main path, where each keyframe
 * holds a whole curve as its value. SampleAt asks BlendAt which one or two keyframes apply,
 * evaluates them through SampleSection and mixes the resulting points, so no blended curve is ever
 * built. GetInterpolatedValueAtDistance, which must return a curve, copies the nearest section
 * instead.
 */
#include "curve/samplers/ExtrudeSampler.h"

#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointGroup.h"
#include "engine/math/Mathf.h"

namespace Marrowby::Quillon {

using engine::Vector3;

ExtrudeSampler::ExtrudeSampler(std::string label, Curve3DEditMode editMode, const BezierCurve& positionCurve)
    : Sampler(std::move(label), editMode) {
    InsertPointAtDistance(0, positionCurve);
}

ExtrudeSampler::ExtrudeSampler(const ExtrudeSampler& source, bool createNewGuids, Curve3D* curve)
    : Sampler(source, createNewGuids, curve) {}

// Relies on Initialize leaving at least two point groups. Every coordinate set here has z = 0, in
// keeping with the z lock that GetInterpolatedValueAtDistance puts on the result.
std::unique_ptr<BezierCurve> ExtrudeSampler::DefaultCrossSection(Curve3D* owner) {
    auto path = std::make_unique<BezierCurve>();
    path->owner = owner;
    path->Initialize();
    PointGroup& start = *path->PointGroups[0];
    PointGroup& end = *path->PointGroups[1];
    start.SetPositionLocal(PointGroupIndex::RightTangent, {0.3f, 0, 0});
    end.SetPositionLocal(PointGroupIndex::Position, {0.3f, 0.3f, 0});
    end.SetPositionLocal(PointGroupIndex::LeftTangent, {0, 0.3f, 0});
    return path;
}

std::unique_ptr<BezierCurve> ExtrudeSampler::GetInterpolatedValueAtDistance(float distance,
                                                                            const BezierCurve& curve) const {
    KeyframeList<ExtrudeSamplerPoint> list = GetPoints(curve);
    std::unique_ptr<BezierCurve> crossSection;
    if (list.empty()) {
        crossSection = DefaultCrossSection(curve.owner);
    } else {
        // Cross-sections are never blended into a new path: the nearest one is copied.
        const ExtrudeSamplerPoint* nearest = nullptr;
        float nearestSeparation = 0;
        for (const ExtrudeSamplerPoint& point : list) {
            float separation = curve.WrappedDistanceBetween(point.GetDistance(curve), distance);
            // The strict comparison keeps the earlier keyframe in the list when two are equally
            // near.
            if (!nearest || separation < nearestSeparation) {
                nearest = &point;
                nearestSeparation = separation;
            }
        }
        crossSection = CloneValue(nearest->value, true);
    }
    // Applied to both the default and the copied section, whatever lock mode the copy came with.
    crossSection->dimensionLockMode = DimensionLockMode::z;
    crossSection->Recalculate();
    return crossSection;
}

// The secondary distance is a fraction of the section's length, not a length: 0.25 on a section 8
// long samples it at 2. Sections of different lengths are thus matched by proportion.
Vector3 ExtrudeSampler::SampleAt(float primaryCurveDistance, float secondaryCurveDistance,
                                 const BezierCurve& primaryCurve, Vector3& reference, Vector3& tangent,
                                 bool useCachedDistance) const {
    const SectionBlend blend = BlendAt(primaryCurveDistance, primaryCurve, useCachedDistance);
    SectionSample sample;
    // Without keyframes the result is the point on the main path itself, and the secondary
    // distance is unused.
    if (!blend.lower) {
        const PointOnCurve p = primaryCurve.GetPointAtDistance(primaryCurveDistance, true);
        sample = {p.position, p.reference, p.tangent};
    } else {
        sample = SampleSection(*blend.lower, secondaryCurveDistance);
        if (blend.upper) sample = blend.Mix(sample, SampleSection(*blend.upper, secondaryCurveDistance));
    }
    reference = sample.reference;
    tangent = sample.tangent;
    return sample.position;
}

ExtrudeSampler::SectionSample ExtrudeSampler::SectionBlend::Mix(const SectionSample& a,
                                                                const SectionSample& b) const {
    // The vectors are mixed linearly and not normalised again: halfway between two perpendicular
    // unit tangents the length is about 0.71.
    return {a.position + (b.position - a.position) * t, a.reference + (b.reference - a.reference) * t,
            a.tangent + (b.tangent - a.tangent) * t};
}

// Picks the keyframes around a distance on the main path. A null lower means there are no
// keyframes; a null upper means the lower section applies unmixed.
ExtrudeSampler::SectionBlend ExtrudeSampler::BlendAt(float primaryCurveDistance,
                                                     const BezierCurve& primaryCurve,
                                                     bool useCachedDistance) const {
    const float d = primaryCurveDistance;
    auto interpolate = [&](const ExtrudeSamplerPoint& lower, const ExtrudeSamplerPoint& upper,
                           float lowerDistance, float upperDistance) {
        // A Flat keyframe holds its own section until the next keyframe, so no upper one is given.
        if (lower.interpolationMode == KeyframeInterpolationMode::Flat) return SectionBlend{&lower};
        return SectionBlend{&lower, &upper,
                            engine::Mathf::Clamp01((d - lowerDistance) / (upperDistance - lowerDistance))};
    };

    KeyframeList<ExtrudeSamplerPoint> list = GetPoints(primaryCurve);
    const size_t n = list.size();
    if (n == 0) return {};
    if (n == 1) return {&list[0]};

    auto distanceOf = [&](size_t k) { return list[k].GetDistance(primaryCurve, useCachedDistance); };
    const bool closed = primaryCurve.isClosedLoop;
    if (d < distanceOf(0)) {
        if (!closed) return {&list[0]};
        // Before the first keyframe of a loop, the last one is moved back by one length. With
        // length 10 and keyframes at 2 and 8, d = 1 lies between -2 and 2, so t = 0.75.
        return interpolate(list[n - 1], list[0], distanceOf(n - 1) - primaryCurve.GetLength(), distanceOf(0));
    }
    const size_t k = FirstKeyframeWhere(list, [&](const ExtrudeSamplerPoint& keyframe) {
        return d < keyframe.GetDistance(primaryCurve, useCachedDistance);
    });
    // Here k is at least 1, because a distance before the first keyframe has already returned, so
    // k - 1 is valid. A distance exactly on a keyframe makes that keyframe the lower one, with t =
    // 0.
    if (k < n) return interpolate(list[k - 1], list[k], distanceOf(k - 1), distanceOf(k));
    if (!closed) return {&list[n - 1]};
    // Past the last keyframe, the first one is moved forward by one length: in the same loop, d =
    // 9 lies between 8 and 12, so t = 0.25.
    return interpolate(list[n - 1], list[0], distanceOf(n - 1), distanceOf(0) + primaryCurve.GetLength());
}

ExtrudeSampler::SectionSample ExtrudeSampler::SampleSection(const ExtrudeSamplerPoint& point,
                                                            float fraction) {
    const BezierCurve& crossSection = *point.value;
    const PointOnCurve p = crossSection.GetPointAtDistance(fraction * crossSection.GetLength(), true);
    return {p.position, p.reference, p.tangent};
}

// The base class goes first, so the loop visits only the keyframes still in points afterwards.
bool ExtrudeSampler::Delete(std::vector<SelectableGUID>& guids, Curve3D& curve) {
    bool deleted = Sampler::Delete(guids, curve);
    for (const auto& point : points) {
        point->value->DontDeleteAllTheGuids(guids);
        // The compound assignment calls DeleteGuids for every keyframe; a short-circuiting ||
        // would skip the rest after the first deletion.
        deleted |= point->value->DeleteGuids(guids, curve);
    }
    return deleted;
}

// Lists each keyframe's guid followed by those of its section's point groups, the two levels that
// Delete works on.
std::vector<SelectableGUID> ExtrudeSampler::SelectAll(Curve3D& curve) {
    std::vector<SelectableGUID> guids;
    for (const ExtrudeSamplerPoint& point : GetPoints(*curve.positionCurve)) {
        guids.push_back(point.guid);
        for (const auto& group : point.value->PointGroups) guids.push_back(group->guid);
    }
    return guids;
}

}  // namespace Marrowby::Quillon
