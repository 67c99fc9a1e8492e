#pragma once

#include <memory>
#include <string>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/samplers/Sampler.h"
#include "curve/samplers/SamplerPoint.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// A keyframe whose value is a whole cross-section path, drawn in its own x-y plane (x and y are the
// offsets across the track).
class ExtrudeSamplerPoint : public SamplerPoint<std::unique_ptr<BezierCurve>, ExtrudeSamplerPoint> {};

// The cross-section profile of an extruded track. It has no constant and always uses its keyframes.
class ExtrudeSampler : public Sampler<std::unique_ptr<BezierCurve>, ExtrudeSamplerPoint> {
public:
    // Starts with one keyframe at distance 0 holding the default cross-section.
    ExtrudeSampler(std::string label, Curve3DEditMode editMode, const BezierCurve& positionCurve);
    ExtrudeSampler(const ExtrudeSampler& source, bool createNewGuids, Curve3D* curve);

    // A copy, with new identifiers, of the cross-section nearest to `distance` (across the seam of a
    // loop), or the default cross-section when there is none; locked to z and recalculated.
    std::unique_ptr<BezierCurve> GetInterpolatedValueAtDistance(float distance,
                                                                const BezierCurve& curve) const override;

    // The point at fraction `secondaryCurveDistance` (0 to 1) of the length of the cross-section at
    // `primaryCurveDistance` along `primaryCurve`, blended between keyframes unless the lower one is
    // Flat; `reference` and `tangent` are the cross-section's own, blended the same way and not
    // normalized again. A distance exactly on a keyframe starts the span that begins there.
    engine::Vector3 SampleAt(float primaryCurveDistance, float secondaryCurveDistance,
                             const BezierCurve& primaryCurve, engine::Vector3& reference,
                             engine::Vector3& tangent, bool useCachedDistance) const;

    // SampleAt in two steps, for a caller that samples many fractions at one distance and one fraction
    // at many distances: which cross-sections make the point at a primary distance (`lower` alone, or
    // blended towards `upper` by `t`; none when the profile has no keyframe on the path, where SampleAt
    // gives the primary path's own point), and a cross-section's sample at a fraction of its length.
    struct SectionSample {
        engine::Vector3 position, reference, tangent;
    };
    struct SectionBlend {
        const ExtrudeSamplerPoint* lower = nullptr;
        const ExtrudeSamplerPoint* upper = nullptr;
        float t = 0;

        SectionSample Mix(const SectionSample& a, const SectionSample& b) const;
    };
    SectionBlend BlendAt(float primaryCurveDistance, const BezierCurve& primaryCurve,
                         bool useCachedDistance) const;
    static SectionSample SampleSection(const ExtrudeSamplerPoint& point, float fraction);

    // Deletes the listed keyframes, then the listed groups of every remaining cross-section, each
    // keeping at least two groups.
    bool Delete(std::vector<SelectableGUID>& guids, Curve3D& curve) override;
    // Each keyframe's identifier followed by those of its cross-section's groups.
    std::vector<SelectableGUID> SelectAll(Curve3D& curve) override;

    // One segment from (0, 0, 0) to (0.3, 0.3, 0) bulging towards (0.3, 0, 0); its groups locked as
    // `owner` places new points.
    static std::unique_ptr<BezierCurve> DefaultCrossSection(Curve3D* owner);
};

}  // namespace Marrowby::Quillon
