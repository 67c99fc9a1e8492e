/*
 * Builds float and color samplers on straight paths of length 10 and checks keyframe lookup,
 * insertion, sorting, copying, deletion and area search against numbers worked out by hand.
 * Keyframes usually go in through AddKeyframe, which anchors them to a segment and time and sorts
 * them; lookups then take a distance and the path. A sampler holds its full keyframe list in
 * points and a second list of the keyframes an open path shows, and sorting or inserting has to
 * keep both in step. After a path is edited by hand, Recalculate must run before distances are
 * read again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curve/samplers/ColorSampler.h"
#include "curve/samplers/FloatSampler.h"
#include "engine/math/Mathf.h"
#include "tests/curve/samplers/SamplerFixture.h"

namespace {

using namespace curve_test;
using engine::Color;
using Marrowby::Quillon::ColorSampler;
using Marrowby::Quillon::Curve3DEditMode;
using Marrowby::Quillon::FloatSampler;
using Marrowby::Quillon::FloatSamplerPoint;
using Marrowby::Quillon::SelectableGUID;
constexpr auto LINEAR = KeyframeInterpolationMode::Linear;
constexpr auto FLAT = KeyframeInterpolationMode::Flat;
// Absolute tolerance for values that pass through length and time lookups on the curve; results
// that come straight from a constant or a clamp are compared exactly.
constexpr float TIGHT = 1e-4f;
constexpr float INF = engine::Mathf::INF;

// A size profile with the constant 7.
struct SizeProfile : FloatSampler {
    explicit SizeProfile(bool useKeyframes = true) : FloatSampler("Size", 7, Curve3DEditMode::Size, 0, INF) {
        // Set in the body because the flag is a member of the base class, which an initializer
        // list can construct but not assign into.
        _useKeyframes = useKeyframes;
    }
};

struct Keyframe {
    float distance, value;
    KeyframeInterpolationMode mode;
};

// Between two linear keyframes the result follows the covered fraction of the span: at 4, between
// 10 at 2 and 20 at 6, it is 10 + 10 * 2/4 = 15. Beyond the outer keyframes an open path holds the
// nearest value, while a loop runs on from the last keyframe to the first.
TEST(FloatSamplerValues, KeyframesInterpolateHoldAndWrapAcrossTheSeam) {
    struct Case {
        const char* name;
        bool closed;
        std::vector<Keyframe> keyframes;
        std::vector<std::pair<float, float>> lookups;  // distance, expected value
    };
    // In the linear loop case the seam falls from 12 to 0 over 6 units: distance 9 is 3 units in
    // and gives 6, distance 0 is 4 in and gives 4, distance 1 is 5 in and gives 2. With a flat
    // last keyframe, 12 is held at 9, but at 1 the first keyframe's value 0 answers.
    const Case cases[] = {
        {"open, linear",
         false,
         {{2, 10, LINEAR}, {6, 20, LINEAR}},
         {{0, 10}, {2, 10}, {4, 15}, {6, 20}, {100, 20}}},
        // Held up to and including the next keyframe's distance.
        {"open, first flat", false, {{2, 10, FLAT}, {6, 20, LINEAR}}, {{4, 10}, {6, 10}, {7, 20}}},
        // The seam span runs 6 units from distance 6 round to distance 2.
        {"loop, linear", true, {{2, 0, LINEAR}, {6, 12, LINEAR}}, {{9, 6}, {0, 4}, {1, 2}, {4, 6}, {2, 0}}},
        {"loop, last flat", true, {{2, 0, LINEAR}, {6, 12, FLAT}}, {{9, 12}, {1, 0}, {4, 6}}},
        {"single keyframe", false, {{5, 3, LINEAR}}, {{0, 3}, {9, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        BezierCurve& path = c.closed ? LoopTen(curve) : OpenTen(curve);
        SizeProfile sampler;
        for (const Keyframe& k : c.keyframes) AddKeyframe(sampler, curve, k.distance, k.value, k.mode);
        for (auto [distance, expected] : c.lookups)
            EXPECT_NEAR(sampler.GetValueAtDistance(distance, path, false), expected, TIGHT) << distance;

        // Switched off, whatever keyframes exist, the constant answers.
        sampler._useKeyframes = false;
        EXPECT_EQ(sampler.GetValueAtDistance(4, path, false), 7);
    }
    Curve3D curve;
    // The flag is on here, so this reaches the constant the other way, through an empty keyframe
    // list.
    EXPECT_EQ(SizeProfile().GetValueAtDistance(4, OpenTen(curve), false), 7);  // no keyframes
}

TEST(FloatSamplerValues, CachedDistancesAreReadOnlyWhenAsked) {
    Curve3D curve;
    BezierCurve& path = OpenTen(curve);
    SizeProfile sampler;
    AddKeyframe(sampler, curve, 2, 10.0f);
    AddKeyframe(sampler, curve, 6, 20.0f);
    // Stores each keyframe's distance on the path as it stands now; a lookup whose last argument
    // is true reads these stored numbers.
    sampler.CacheDistances(path);
    EXPECT_NEAR(sampler.points[1]->cachedDistance, 6, TIGHT);

    // Stretch the path to twice its length: the anchors stay at (segment, time), the cache does not move.
    for (auto& group : path.PointGroups) {
        // Position and both tangents grow by the same factor about the origin, so the segments
        // keep their shape and even timing and only the lengths double.
        group->position = group->position * 2.0f;
        group->leftTangent = group->leftTangent * 2.0f;
        group->rightTangent = group->rightTangent * 2.0f;
    }
    path.Recalculate();
    // The stored distances are still 2 and 6, so 6 lands on the second keyframe.
    EXPECT_NEAR(sampler.GetValueAtDistance(6, path, true), 20, TIGHT);
    // Measured afresh, the keyframes now sit at 4 and 12, so 6 is a quarter of the way along: 10 +
    // 10 * 0.25 = 12.5.
    EXPECT_NEAR(sampler.GetValueAtDistance(6, path, false), 12.5f, TIGHT);
}

TEST(FloatSamplerValues, LerpClampsAndConstrainKeepsTheRange) {
    FloatSampler sampler("Arc", 180, Curve3DEditMode::Arc, 0, 360);
    EXPECT_EQ(sampler.Lerp(10, 20, 0.25f), 12.5f);
    // The fraction is clamped to [0, 1], so -1 and 3 return the two ends exactly instead of
    // extrapolating.
    EXPECT_EQ(sampler.Lerp(10, 20, -1), 10);
    EXPECT_EQ(sampler.Lerp(10, 20, 3), 20);
    EXPECT_EQ(sampler.Constrain(400), 360);
    EXPECT_EQ(sampler.Constrain(-5), 0);
    EXPECT_EQ(sampler.GetPointName(), "arc");

    ColorSampler colors("Color", Curve3DEditMode::Color);
    EXPECT_EQ(colors.constValue, Color::white());
    Color mid = colors.Lerp({0, 0.2f, 1, 0}, {1, 0.4f, 0, 1}, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.3f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_EQ(colors.Lerp(Color::black(), Color::red(), 2), Color::red());
}

TEST(SamplerKeyframes, OpeningALoopHidesTheClosingSegmentsKeyframes) {
    Curve3D curve;
    BezierCurve& path = LoopTen(curve);
    SizeProfile sampler;
    AddKeyframe(sampler, curve, 2, 10.0f);
    AddKeyframe(sampler, curve, 8.75f, 30.0f);  // on the closing segment
    EXPECT_EQ(sampler.GetPoints(path).size(), 2u);
    // The seam span runs from 8.75 round to 2, which is 1.25 + 2 = 3.25 units, and 9 lies 0.25
    // into it on the way from 30 down to 10.
    EXPECT_NEAR(sampler.GetValueAtDistance(9, path, false), 30 - 20 * 0.25f / 3.25f, TIGHT);

    path.isClosedLoop = false;
    path.Recalculate();
    ASSERT_EQ(sampler.GetPoints(path).size(), 1u);
    // The keyframe stays in points and only drops out of the list for the open path, which is what
    // lets it return later.
    EXPECT_FALSE(sampler.points[1]->IsInsideVisibleCurve(path));
    // A hidden keyframe must not take part in the lookup either: if it did, 7 would lie on a rise
    // from 10 to 30.
    EXPECT_EQ(sampler.GetValueAtDistance(7, path, false), 10);

    path.isClosedLoop = true;
    path.Recalculate();
    EXPECT_EQ(sampler.GetPoints(path).size(), 2u);
    EXPECT_NEAR(sampler.points[1]->GetDistance(path), 8.75f, TIGHT);
}

TEST(SamplerKeyframes, InsertTakesThePresentValueAndTheModeOfTheSpan) {
    struct Case {
        const char* name;
        bool closed;
        KeyframeInterpolationMode firstMode, lastMode;
        float at;
        int index;
        float value;
        KeyframeInterpolationMode mode;
    };
    // The value is what a lookup at that distance gave before the insertion, and the mode comes
    // from the keyframe that starts the span. The two can have different sources: in the loop case
    // the value 10 is the first keyframe's, while the mode is the last one's. On an open path
    // there is no span before the first keyframe, so its own mode is taken.
    const Case cases[] = {
        {"between, linear", false, LINEAR, LINEAR, 4, 1, 15, LINEAR},
        {"between, flat", false, FLAT, LINEAR, 4, 1, 10, FLAT},
        {"before the first, open", false, FLAT, LINEAR, 1, 0, 10, FLAT},
        // Below the first keyframe of a loop lies the seam span, which belongs to the last keyframe.
        {"before the first, loop", true, LINEAR, FLAT, 1, 0, 10, FLAT},
        {"after the last", false, LINEAR, FLAT, 8, 2, 20, FLAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        BezierCurve& path = c.closed ? LoopTen(curve) : OpenTen(curve);
        SizeProfile sampler;
        AddKeyframe(sampler, curve, 2, 10.0f, c.firstMode);
        AddKeyframe(sampler, curve, 6, 20.0f, c.lastMode);
        // Read after the two setup keyframes have drawn their identifiers, so the check below
        // proves that the insertion draws exactly the next one.
        const int issued = curve.guidFactory.currentGUID;

        int index = sampler.InsertPointAtDistance(c.at, path);
        ASSERT_EQ(index, c.index);
        const FloatSamplerPoint& inserted = *sampler.points[static_cast<size_t>(index)];
        EXPECT_NEAR(inserted.value, c.value, TIGHT);
        EXPECT_EQ(inserted.interpolationMode, c.mode);
        EXPECT_NEAR(inserted.GetDistance(path), c.at, TIGHT);
        EXPECT_EQ(inserted.owner, &sampler);
        EXPECT_EQ(inserted.guid.id, issued + 1);
        // Shows that the insertion also refreshed the open-path list, not just points.
        EXPECT_EQ(sampler.GetPoints(path).size(), 3u);
    }
}

TEST(SamplerKeyframes, SortOrdersBySegmentThenTimeAndKeepsTies) {
    Curve3D curve;
    BezierCurve& path = OpenTen(curve);
    SizeProfile sampler;
    // The value numbers the keyframes in the order they are added. Values 2 and 4 share the anchor
    // (0, 0.9), so their order after the sort shows whether it is stable.
    const struct {
        int segment;
        float time, value;
    } anchors[] = {{1, 0.2f, 1}, {0, 0.9f, 2}, {0, 0.1f, 3}, {0, 0.9f, 4}};
    for (const auto& a : anchors) {
        auto point = std::make_unique<FloatSamplerPoint>();
        point->Construct(sampler, curve);
        // The anchor is written directly, without SetDistance, so the list stays unsorted until
        // the call to Sort below.
        point->segmentIndex = a.segment;
        point->time = a.time;
        point->value = a.value;
        sampler.points.push_back(std::move(point));
    }
    sampler.Sort(path);
    std::vector<float> order;
    for (const auto& point : sampler.points) order.push_back(point->value);
    EXPECT_EQ(order, (std::vector<float>{3, 2, 4, 1}));
    // The open-path list follows: segment 1 is the last segment of this open path, so all four show.
    EXPECT_EQ(sampler.GetPoints(path).size(), 4u);
}

// The curve being integrated runs linearly between the inverses of the keyframe values; it is not
// the inverse of the interpolated value. On the rising span it is 1 + x/4, so its area up to x is
// x + x*x/8, which gives 2 + 0.5 = 2.5 at x = 2.
TEST(FloatSamplerArea, DistanceWhereTheAreaUnderTheInverseReachesATarget) {
    struct Case {
        const char* name;
        bool closed;
        bool useKeyframes;
        std::vector<Keyframe> keyframes;
        float target, expected;
    };
    // In the loop cases the inverse falls from 4/3 at 0 to 1 at 2, so area 1 solves 4x/3 - x*x/12
    // = 1, giving 0.7888974. For target 9, the stretch up to 2 adds 7/3 and the span up to 6 adds
    // 6; the remaining 2/3 is reached 0.3380962 past the last keyframe.
    const Case cases[] = {
        {"keyframes off, constant 2", false, false, {{4, 2, LINEAR}}, 3, 6},
        {"open, one keyframe, before it", false, true, {{4, 2, LINEAR}}, 1, 2},
        {"open, one keyframe, past it", false, true, {{4, 2, LINEAR}}, 3, 6},
        // Inverse values 1 and 2 between 0 and 4: the area 2.5 is reached at 2 under the rising line.
        {"open, along a span", false, true, {{0, 1, LINEAR}, {4, 0.5f, LINEAR}}, 2.5f, 2},
        // On a loop of length 10 the inverse value at 0 is the wrapped one, 4/3.
        {"loop, before the first", true, true, {{2, 1, LINEAR}, {6, 0.5f, LINEAR}}, 1, 0.7888974f},
        {"loop, past the last", true, true, {{2, 1, LINEAR}, {6, 0.5f, LINEAR}}, 9, 6.3380962f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        BezierCurve& path = c.closed ? LoopTen(curve) : OpenTen(curve);
        SizeProfile sampler(c.useKeyframes);
        sampler.constValue = 2;
        for (const Keyframe& k : c.keyframes) AddKeyframe(sampler, curve, k.distance, k.value, k.mode);
        EXPECT_NEAR(sampler.GetDistanceByAreaUnderInverseCurve(c.target, c.closed, path.GetLength(), path),
                    c.expected, TIGHT);
    }
}

TEST(SamplerCopies, CopiesKeepValuesAnchorsAndOpenPathMembership) {
    Curve3D curve;
    BezierCurve& path = LoopTen(curve);
    FloatSampler sampler("Thickness", 0.05f, Curve3DEditMode::Thickness, 0, 3);
    sampler._useKeyframes = true;
    sampler.fieldDisplayName = "shown";
    // The 99 is a marker: the copy must show 0 here, since cached distances are not carried over.
    AddKeyframe(sampler, curve, 2, 1.0f, FLAT).cachedDistance = 99;
    AddKeyframe(sampler, curve, 9, 2.0f);  // on the closing segment: not in the open-path list
    const int issued = curve.guidFactory.currentGUID;

    FloatSampler copy(sampler, false, nullptr);
    EXPECT_EQ(copy.label, "Thickness");
    EXPECT_EQ(copy.editMode, Curve3DEditMode::Thickness);
    EXPECT_TRUE(copy._useKeyframes);
    EXPECT_EQ(copy.constValue, 0.05f);
    EXPECT_EQ(copy.maxValue, 3);
    ASSERT_EQ(copy.points.size(), 2u);
    EXPECT_EQ(copy.points[0]->guid, SelectableGUID::Null);
    EXPECT_EQ(copy.points[0]->interpolationMode, FLAT);
    EXPECT_EQ(copy.points[0]->cachedDistance, 0);
    EXPECT_EQ(copy.points[1]->segmentIndex, sampler.points[1]->segmentIndex);
    EXPECT_EQ(copy.points[1]->time, sampler.points[1]->time);
    ASSERT_TRUE(copy.points_openCurveOnly);
    // The list holds raw pointers, so the copy needs its own list that points at its own
    // keyframes; pointers taken over from the source would refer to keyframes the copy does not
    // own.
    EXPECT_EQ(*copy.points_openCurveOnly, std::vector<FloatSamplerPoint*>{copy.points[0].get()});
    // A copy without new identifiers leaves the curve's counter untouched, and its keyframes carry
    // the null identifier.
    EXPECT_EQ(curve.guidFactory.currentGUID, issued);
    for (float d : {0.5f, 4.0f, 9.5f})
        EXPECT_EQ(copy.GetValueAtDistance(d, path, false), sampler.GetValueAtDistance(d, path, false));

    FloatSampler renamed(sampler, true, &curve);
    EXPECT_EQ(renamed.points[0]->guid.id, issued + 1);
    EXPECT_EQ(renamed.points[1]->guid.id, issued + 2);
    // New identifiers are also registered, so looking one up on the curve leads to the copied
    // keyframe and not to the source.
    EXPECT_EQ(curve.guidFactory.Objects.at(issued + 2), renamed.points[1].get());
    ExpectError<std::logic_error>([&] { FloatSampler(sampler, true, nullptr); },
                                  "Sampler: copy a keyframe with new identifiers needs a curve component");

    // A keyframe appended by hand, never sorted, has no open-path list to copy from.
    SizeProfile unsorted;
    unsorted.points.push_back(std::make_unique<FloatSamplerPoint>());
    ExpectError<std::logic_error>(
        [&] { FloatSampler(unsorted, false, nullptr); },
        "Sampler 'Size': copying needs its open-path keyframe list (call RecalculateOpenCurveOnlyPoints)");
}

TEST(SamplerEditing, SelectAndDeleteByIdentifier) {
    Curve3D curve;
    OpenTen(curve);
    FloatSampler& sampler = *curve.sizeSampler;
    AddKeyframe(sampler, curve, 2, 1.0f);
    AddKeyframe(sampler, curve, 4, 2.0f);
    AddKeyframe(sampler, curve, 6, 3.0f);
    std::vector<SelectableGUID> all = sampler.SelectAll(curve);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(sampler.NumSelectables(curve), 3);
    EXPECT_EQ(sampler.GetSelectable(1, curve).GetGUID(), all[1]);

    // An identifier that matches no keyframe is no error: Delete reports false and changes
    // nothing.
    std::vector<SelectableGUID> none{SelectableGUID(999)};
    EXPECT_FALSE(sampler.Delete(none, curve));
    std::vector<SelectableGUID> middle{all[1]};
    EXPECT_TRUE(sampler.Delete(middle, curve));
    ASSERT_EQ(sampler.GetPoints(*curve.positionCurve).size(), 2u);
    EXPECT_EQ(sampler.points[1]->value, 3);
    // Deleting must also clear the curve's registry, or the identifier would still lead to a
    // destroyed keyframe.
    EXPECT_FALSE(curve.guidFactory.Objects.contains(all[1].id));
    EXPECT_THROW(sampler.GetSelectable(2, curve), std::out_of_range);
}

}  // namespace
