/*
 * Checks how an extrude sampler turns a distance along the path and a fraction across it into a
 * point of a cross-section. Its keyframes hold whole curves as values; between two of them the
 * sampler takes the point at the same fraction of each curve and blends the pair. The helpers give
 * a component two known cross-sections and work out expected points from those curves directly.
 * Other tests cover sampling without keyframes and inserting, copying, selecting and deleting
 * them, where the point groups inside a cross-section have ids of their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointGroup.h"
#include "curve/samplers/ExtrudeSampler.h"
#include "tests/curve/samplers/SamplerFixture.h"

namespace {

using namespace curve_test;
using Marrowby::Quillon::DimensionLockMode;
using Marrowby::Quillon::ExtrudeSampler;
using Marrowby::Quillon::ExtrudeSamplerPoint;
using Marrowby::Quillon::PointGroupIndex;
using Marrowby::Quillon::PointOnCurve;
using Marrowby::Quillon::SelectableGUID;

constexpr float TIGHT = 1e-4f;
const float FRACTIONS[] = {0, 0.3f, 0.5f, 1};

Vector3 Sample(const ExtrudeSampler& sampler, float distance, float fraction, const BezierCurve& path) {
    Vector3 reference, tangent;
    return sampler.SampleAt(distance, fraction, path, reference, tangent, false);
}

Vector3 CrossSectionPoint(const ExtrudeSamplerPoint& point, float fraction) {
    // The fraction is of this cross-section's own length, so 0.5 is the middle of each one even
    // when their lengths differ.
    return point.value->GetPointAtDistance(fraction * point.value->GetLength(), true).position;
}

// The component's cross-sections replaced by the default one at 2 and a wider, lower one at 6.
ExtrudeSampler& TwoCrossSections(Curve3D& curve, KeyframeInterpolationMode firstMode) {
    // The sampler belongs to the curve, so the returned reference is good only while the curve
    // lives.
    ExtrudeSampler& sampler = *curve.extrudeSampler;
    sampler.points.clear();
    sampler.RecalculateOpenCurveOnlyPoints(*curve.positionCurve);
    sampler.InsertPointAtDistance(2, *curve.positionCurve);
    // This one starts as a copy of the first, so moving its end below from (0.3, 0.3, 0) leaves
    // the first as it was.
    sampler.InsertPointAtDistance(6, *curve.positionCurve);
    sampler.points[0]->interpolationMode = firstMode;
    BezierCurve& wide = *sampler.points[1]->value;
    wide.PointGroups[1]->SetPositionLocal(PointGroupIndex::Position, {0.9f, -0.2f, 0});
    curve.Recalculate();
    return sampler;
}

TEST(ExtrudeSampler, ANewComponentSamplesTheDefaultCrossSectionEverywhere) {
    Curve3D curve;
    const BezierCurve& path = *curve.positionCurve;
    // With a single keyframe there is nothing to blend, so the distance makes no difference.
    for (float d : {0.0f, 0.5f, curve.CurveLength()}) {
        SCOPED_TRACE(d);
        Vector3 reference, tangent;
        EXPECT_VEC_NEAR(curve.extrudeSampler->SampleAt(d, 0, path, reference, tangent, false),
                        Vector3(0, 0, 0), TIGHT);
        EXPECT_VEC_NEAR(tangent, Vector3(1, 0, 0), TIGHT);
        EXPECT_VEC_NEAR(reference, Vector3(0, 0, 1), TIGHT);  // the normal of the cross-section's plane
        EXPECT_VEC_NEAR(Sample(*curve.extrudeSampler, d, 1, path), Vector3(0.3f, 0.3f, 0), TIGHT);
    }
    // Index 0 is the first point, 1 and 2 are the inner handles and 3 is the end point; -1 and 4
    // are the outer handles. Mirroring (0, 0.3, 0) about the end (0.3, 0.3, 0) gives (0.6, 0.3,
    // 0).
    const BezierCurve& section = *curve.extrudeSampler->points[0]->value;
    EXPECT_EQ(section.dimensionLockMode, DimensionLockMode::z);
    EXPECT_VEC_NEAR(section[1], Vector3(0.3f, 0, 0), 0);
    EXPECT_VEC_NEAR(section[2], Vector3(0, 0.3f, 0), 0);
    EXPECT_VEC_NEAR(section[-1], Vector3(-0.3f, 0, 0), 0);  // locked groups mirror the outer handles
    EXPECT_VEC_NEAR(section[4], Vector3(0.6f, 0.3f, 0), 0);
}

TEST(ExtrudeSampler, BlendsBetweenKeyframesUnlessTheLowerOneIsFlat) {
    struct Case {
        const char* name;
        bool closed;
        KeyframeInterpolationMode firstMode;
        float distance;
        float weightOfSecond;  // 0: the first cross-section unchanged, 1: the second
    };
    // The weight is the share of the span already covered: at 4 it is (4 - 2) / (6 - 2) = 0.5.
    // Outside the pair on an open path the nearer cross-section holds. A flat first keyframe keeps
    // its shape up to the second, so 5.9 has weight 0 where a linear one would have 0.975. On the
    // loop, 1 counts as 11, five sixths of the way from 6 to 12, which leaves 1/6 for the second.
    const Case cases[] = {
        {"open, between", false, KeyframeInterpolationMode::Linear, 4, 0.5f},
        {"open, before the first", false, KeyframeInterpolationMode::Linear, 1, 0},
        {"open, after the last", false, KeyframeInterpolationMode::Linear, 7, 1},
        {"open, on the first", false, KeyframeInterpolationMode::Flat, 2, 0},
        {"open, held", false, KeyframeInterpolationMode::Flat, 5.9f, 0},
        {"open, on the second", false, KeyframeInterpolationMode::Flat, 6, 1},
        // The seam span runs from 6 round to 12 (2 on the next lap).
        {"loop, after the last", true, KeyframeInterpolationMode::Linear, 9, 0.5f},
        {"loop, before the first", true, KeyframeInterpolationMode::Linear, 1, 1.0f / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        const BezierCurve& path = c.closed ? LoopTen(curve) : OpenTen(curve);
        const ExtrudeSampler& sampler = TwoCrossSections(curve, c.firstMode);
        for (float f : FRACTIONS) {
            SCOPED_TRACE(f);
            const Vector3 first = CrossSectionPoint(*sampler.points[0], f);
            const Vector3 second = CrossSectionPoint(*sampler.points[1], f);
            EXPECT_VEC_NEAR(Sample(sampler, c.distance, f, path), first + (second - first) * c.weightOfSecond,
                            TIGHT);
        }
    }
}

TEST(ExtrudeSampler, WithoutKeyframesThePathItselfIsSampled) {
    Curve3D curve;
    const BezierCurve& path = OpenTen(curve);
    curve.extrudeSampler->points.clear();
    curve.extrudeSampler->RecalculateOpenCurveOnlyPoints(path);
    for (float f : FRACTIONS) {
        Vector3 reference, tangent;
        // Without a cross-section the fraction has nothing to act on, so the path's own point,
        // tangent and up direction come back.
        EXPECT_VEC_NEAR(curve.extrudeSampler->SampleAt(3, f, path, reference, tangent, false),
                        Vector3(3, 0, 0), TIGHT);
        EXPECT_VEC_NEAR(tangent, Vector3(1, 0, 0), TIGHT);
        EXPECT_VEC_NEAR(reference, Vector3(0, 1, 0), TIGHT);
    }
}

TEST(ExtrudeSampler, AnInsertedKeyframeCopiesTheNearestCrossSection) {
    Curve3D curve;
    const BezierCurve& path = OpenTen(curve);
    ExtrudeSampler& sampler = TwoCrossSections(curve, KeyframeInterpolationMode::Linear);
    // Ids above this one were issued later, which is how the check below tells that the copied
    // groups got new ids.
    const int issued = curve.guidFactory.currentGUID;

    // 5 lies between 2 and 6, so the new keyframe takes index 1 and the old second moves to 2.
    // That one is the nearest, 1 away against 3.
    ASSERT_EQ(sampler.InsertPointAtDistance(5, path), 1);
    const BezierCurve& copy = *sampler.points[1]->value;
    const BezierCurve& nearest = *sampler.points[2]->value;
    EXPECT_NE(&copy, &nearest);
    EXPECT_EQ(copy.dimensionLockMode, DimensionLockMode::z);
    ASSERT_EQ(copy.PointGroups.size(), nearest.PointGroups.size());
    for (int i = -1; i <= 4; ++i) EXPECT_VEC_NEAR(copy[i], nearest[i], 0);
    for (const auto& group : copy.PointGroups) EXPECT_GT(group->guid.id, issued);
    EXPECT_FALSE(copy.segments.empty());  // ready for sampling
    // The end of the wide cross-section, unblended. Without the new keyframe the mix at 5 would be
    // (0.75, -0.075, 0).
    EXPECT_VEC_NEAR(Sample(sampler, 5, 1, path), Vector3(0.9f, -0.2f, 0), TIGHT);
}

TEST(ExtrudeSampler, CopiesDeleteAndSelection) {
    Curve3D curve;
    OpenTen(curve);
    ExtrudeSampler& sampler = TwoCrossSections(curve, KeyframeInterpolationMode::Linear);

    ExtrudeSampler copy(sampler, false, nullptr);
    ASSERT_EQ(copy.points.size(), 2u);
    EXPECT_NE(copy.points[1]->value.get(), sampler.points[1]->value.get());
    // A copy made this way has cross-sections of its own, but their groups carry the null id.
    EXPECT_EQ(copy.points[1]->value->PointGroups[0]->guid, SelectableGUID::Null);
    EXPECT_VEC_NEAR(Sample(copy, 4, 0.5f, *curve.positionCurve),
                    Sample(sampler, 4, 0.5f, *curve.positionCurve), 0);

    BezierCurve& second = *sampler.points[1]->value;
    second.AddDefaultSegment();  // three groups
    const std::vector<SelectableGUID> all = sampler.SelectAll(curve);
    // A keyframe's id is followed by those of its groups: 1 + 2 for the first, then 1 + 3, which
    // puts the second keyframe at index 3.
    ASSERT_EQ(all.size(), 1u + 2u + 1u + 3u);
    EXPECT_EQ(all[0], sampler.points[0]->guid);
    EXPECT_EQ(all[3], sampler.points[1]->guid);
    EXPECT_EQ(all[4], second.PointGroups[0]->guid);

    // The first keyframe and two of the three groups of the second cross-section: one group must stay.
    std::vector<SelectableGUID> guids{all[0], second.PointGroups[0]->guid, second.PointGroups[1]->guid};
    // Taken by value, since the delete could destroy the group it comes from.
    const SelectableGUID kept = second.PointGroups[0]->guid;
    EXPECT_TRUE(sampler.Delete(guids, curve));
    ASSERT_EQ(sampler.points.size(), 1u);
    // Compared before second is used again, because that reference is valid only if its keyframe
    // survived.
    ASSERT_EQ(sampler.points[0]->value.get(), &second);
    // Two of the three groups were named but only one went, which leaves the two that a segment
    // needs. The first group is the one spared.
    ASSERT_EQ(second.PointGroups.size(), 2u);
    EXPECT_EQ(second.PointGroups[0]->guid, kept);
}

}  // namespace
