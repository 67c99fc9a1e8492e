#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointOnCurve.h"
#include "engine/math/Quaternion.h"
#include "tests/curve/PathBuilder.h"

namespace {

using namespace curve_test;
using engine::Quaternion;
using Marrowby::Quillon::CurveNormalGenerationMode;
using Marrowby::Quillon::DimensionLockMode;
using Marrowby::Quillon::PointOnCurve;

constexpr float TIGHT = 1e-4f;
const float kHalf = std::sqrt(0.5f);

// One segment that climbs and turns: no joint, so every sample takes a full step.
std::vector<GroupPoints> ClimbingTurn() {
    return {{{0, 0, 0}, {-2, 0, 0}, {2, 0, 0}}, {{3, 2, 3}, {3, 2, 1}, {3, 2, 5}}};
}

// A quarter arc in the x-y plane, from heading +x to heading +y.
std::vector<GroupPoints> VerticalQuarterArc() {
    return {{{0, 0, 0}, {-0.55f, 0, 0}, {0.55f, 0, 0}}, {{1, 1, 0}, {1, 0.45f, 0}, {1, 1.55f, 0}}};
}

void ExpectAllReferences(BezierCurve& path, Vector3 expected) {
    for (PointOnCurve* sample : path.GetSamplePoints()) EXPECT_VEC_NEAR(sample->reference, expected, TIGHT);
}

TEST(ReferenceFrames, DefaultReferenceByLockAndMode) {
    struct Case {
        DimensionLockMode lock;
        CurveNormalGenerationMode mode;
        Vector3 tangent, expected;
    };
    const Vector3 diagonal = Vector3(1, 1, 0).Normalized();
    const Case cases[] = {
        {DimensionLockMode::none, CurveNormalGenerationMode::MinimumDistance, diagonal, {-kHalf, kHalf, 0}},
        {DimensionLockMode::none, CurveNormalGenerationMode::BiasTowardsUp, diagonal, {-kHalf, kHalf, 0}},
        {DimensionLockMode::none, CurveNormalGenerationMode::BiasTowardsRight, diagonal, {kHalf, -kHalf, 0}},
        {DimensionLockMode::none, CurveNormalGenerationMode::BiasTowardsForward, diagonal, {0, 0, 1}},
        {DimensionLockMode::x, CurveNormalGenerationMode::BiasTowardsForward, diagonal, {kHalf, -kHalf, 0}},
        {DimensionLockMode::y, CurveNormalGenerationMode::BiasTowardsRight, {1, 0, 0}, {0, 1, 0}},
        {DimensionLockMode::z, CurveNormalGenerationMode::BiasTowardsUp, diagonal, {0, 0, 1}},
        // Parallel to the direction: nothing is left after the projection.
        {DimensionLockMode::none, CurveNormalGenerationMode::MinimumDistance, {0, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lock) * 10 + static_cast<int>(c.mode));
        BezierCurve path;
        path.dimensionLockMode = c.lock;
        path.normalGenerationMode = c.mode;
        EXPECT_VEC_NEAR(path.GetDefaultReferenceVector(c.tangent), c.expected, TIGHT);
    }
}

TEST(ReferenceFrames, StraightPathsKeepTheirStart) {
    Curve3D alongX;
    ExpectAllReferences(BuildPath(alongX, Polyline({{0, 0, 0}, {2, 0, 0}, {5, 0, 0}}, false)), {0, 1, 0});
    // Climbing straight up: the default projects to nothing, and nothing is carried on.
    Curve3D up;
    ExpectAllReferences(BuildPath(up, Polyline({{0, 0, 0}, {0, 3, 0}}, false)), {0, 0, 0});
}

TEST(ReferenceFrames, LockYGivesUpWhateverTheMode) {
    for (auto mode :
         {CurveNormalGenerationMode::MinimumDistance, CurveNormalGenerationMode::BiasTowardsUp,
          CurveNormalGenerationMode::BiasTowardsRight, CurveNormalGenerationMode::BiasTowardsForward}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Curve3D curve;
        curve.lockToPositionZero = DimensionLockMode::y;
        curve.normalGenerationMode = mode;
        ExpectAllReferences(BuildPath(curve, {{{0, 0, 0}, {0, 0, -2}, {0, 0, 2}},
                                              {{4, 0, 4}, {2, 0, 4}, {6, 0, 4}},
                                              {{8, 0, 0}, {8, 0, 2}, {8, 0, -2}}}),
                            {0, 1, 0});
    }
}

TEST(ReferenceFrames, BiasTowardsUpIgnoresThePreviousSample) {
    Curve3D curve;
    curve.normalGenerationMode = CurveNormalGenerationMode::BiasTowardsUp;
    BezierCurve& path = BuildPath(curve, ClimbingTurn());
    for (PointOnCurve* sample : path.GetSamplePoints()) {
        EXPECT_VEC_NEAR(sample->reference,
                        Vector3::ProjectOnPlane(Vector3::up(), sample->tangent).Normalized(), TIGHT);
    }
}

TEST(ReferenceFrames, MinimumDistanceTurnsWithTheCurve) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, VerticalQuarterArc());
    std::vector<PointOnCurve*> samples = path.GetSamplePoints();
    EXPECT_VEC_NEAR(samples.front()->reference, Vector3(0, 1, 0), TIGHT);
    // Where up is no longer across the path the frame has rolled with the arc; a bias would give zero.
    EXPECT_VEC_NEAR(samples.back()->reference, Vector3(-1, 0, 0), 1e-3f);
    for (PointOnCurve* sample : samples) {
        EXPECT_NEAR(sample->reference.Magnitude(), 1, TIGHT);
        EXPECT_NEAR(Vector3::Dot(sample->reference, sample->tangent), 0, TIGHT);
        EXPECT_NEAR(sample->reference.z, 0, TIGHT);
    }
    // Minimal rotation: the frame never jumps between neighbouring samples.
    for (size_t k = 0; k + 1 < samples.size(); ++k)
        EXPECT_GT(Vector3::Dot(samples[k]->reference, samples[k + 1]->reference), 0.99f) << k;
}

TEST(ReferenceFrames, OneStep) {
    BezierCurve path;  // only its modes matter
    PointOnCurve previous(0, 0, {0, 0, 0}, 0, {1, 0, 0});

    // On the same spot the reference passes unchanged, only normalized: no projection onto the new tangent.
    PointOnCurve joint(0, 0, {0, 0, 0}, 1, {0, 1, 0});
    joint.CalculateReference(previous, {0, 2, 0}, path);
    EXPECT_VEC_NEAR(joint.reference, Vector3(0, 1, 0), 0);

    // A tangent that turns back onto the reflected one leaves the second reflection undefined.
    PointOnCurve reversed(0, 0, {1, 0, 0}, 0, {-1, 0, 0});
    reversed.CalculateReference(previous, {0, 1, 0}, path);
    EXPECT_VEC_NEAR(reversed.reference, Vector3::zero(), 0);

    // Without a tangent the bias direction is not projected at all.
    path.normalGenerationMode = CurveNormalGenerationMode::BiasTowardsRight;
    PointOnCurve untangled(0, 0, {1, 1, 0}, 0, {0, 0, 0});
    untangled.CalculateReference(previous, {0, 1, 0}, path);
    EXPECT_VEC_NEAR(untangled.reference, Vector3(1, 0, 0), 0);
}

TEST(ReferenceFrames, JointCarriesTheReferenceAcrossACorner) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 2}}, false));
    const PointOnCurve& last = path.segments[0].samples.back();
    const PointOnCurve& first = path.segments[1].samples.front();
    EXPECT_VEC_NEAR(first.reference, last.reference, 0);
    EXPECT_GT(std::fabs(Vector3::Dot(first.reference, first.tangent)), 0.5f);  // no longer across the path
    // The next sample is across again.
    const PointOnCurve& second = path.segments[1].samples[1];
    EXPECT_NEAR(Vector3::Dot(second.reference, second.tangent), 0, TIGHT);
}

TEST(ReferenceFrames, HintChoosesTheSide) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, Polyline({{0, 0, 0}, {2, 0, 0}, {5, 0, 0}}, false));
    struct Case {
        Vector3 hintTangent, hintReference, expected;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, -1, 0}, {0, -1, 0}},  // turned onto +x it still points down: flip
        {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0.2f, 1}, {0, 1, 0}},  // only the side counts, not the direction
    };
    for (const Case& c : cases) {
        PointOnCurve hint(0, 0, {}, 0, c.hintTangent);
        hint.reference = c.hintReference;
        PointOnCurve* first = path.Recalculate(&hint);
        ASSERT_EQ(first, path.GetSamplePoints().front());
        ExpectAllReferences(path, c.expected);
    }

    // A path's first sample is the hint for the next one.
    PointOnCurve down(0, 0, {}, 0, {1, 0, 0});
    down.reference = {0, -1, 0};
    Curve3D next;
    BezierCurve& follower = BuildPath(next, Polyline({{0, 0, 0}, {0, 0, 3}}, false));
    follower.Recalculate(path.Recalculate(&down));
    ExpectAllReferences(follower, {0, -1, 0});
}

// A smooth, lopsided loop whose rotation-minimising frame comes back turned by 30 degrees.
class TwistedLoop : public ::testing::Test {
protected:
    void SetUp() override {
        const float h = HEIGHT;
        BezierCurve& loop = BuildPath(
            closedCurve, Polyline({{0, 0, 0}, {4, h, 0}, {6, 0, 3}, {3, -h, 5}, {0, h, 3}}, true), true);
        for (auto& group : loop.PointGroups) group->SetPointLocked(true);
        loop.automaticTangents = true;
        loop.Recalculate();
        // The same segments as an open path that ends on its start: the frame without the loop correction.
        std::vector<GroupPoints> groups;
        for (size_t g = 0; g <= loop.PointGroups.size(); ++g) {
            const PointGroup& group = *loop.PointGroups[g % loop.PointGroups.size()];
            groups.push_back(
                {group.position, group.position + group.leftTangent, group.position + group.rightTangent});
        }
        BuildPath(openCurve, groups);
    }

    static constexpr float HEIGHT = 1.42275f;
    Curve3D closedCurve, openCurve;
};

TEST_F(TwistedLoop, TwistIsSpreadAlongTheLoop) {
    std::vector<PointOnCurve*> closed = closedCurve.positionCurve->GetSamplePoints();
    std::vector<PointOnCurve*> open = openCurve.positionCurve->GetSamplePoints();
    ASSERT_EQ(closed.size(), open.size());
    const size_t n = closed.size();
    const float twist =
        Vector3::SignedAngle(open.back()->reference, open.front()->reference, open.back()->tangent);
    ASSERT_NEAR(twist, 30, 0.1f);

    EXPECT_VEC_NEAR(closed.front()->reference, open.front()->reference, TIGHT);
    EXPECT_VEC_NEAR(closed.back()->reference, closed.front()->reference, TIGHT);
    for (size_t u : {n / 4, (n - 1) / 2, n - 2}) {
        SCOPED_TRACE(u);
        float turned = Vector3::SignedAngle(open[u]->reference, closed[u]->reference, closed[u]->tangent);
        EXPECT_NEAR(turned, twist * static_cast<float>(u) / static_cast<float>(n - 1), 0.05f);
        EXPECT_NEAR(Vector3::Dot(closed[u]->reference, closed[u]->tangent), 0, TIGHT);
    }
    EXPECT_NEAR(Vector3::SignedAngle(open[(n - 1) / 2]->reference, closed[(n - 1) / 2]->reference,
                                     closed[(n - 1) / 2]->tangent),
                15, 0.2f);
}

TEST(ReferenceFrames, QueriesStepFromTheSampleBelow) {
    Curve3D curve;
    BezierCurve& path = BuildPath(curve, VerticalQuarterArc());
    const float length = path.GetLength();
    for (float d : {0.3f, length / 2, length - 0.01f}) {
        SCOPED_TRACE(d);
        PointOnCurve p = path.GetPointAtDistance(d, true);
        EXPECT_NEAR(Vector3::Dot(p.reference, p.tangent), 0, TIGHT);
        EXPECT_NEAR(p.reference.Magnitude(), 1, TIGHT);
        EXPECT_NEAR(p.reference.z, 0, TIGHT);
    }
    // At the very end the last sample's reference is copied.
    EXPECT_VEC_NEAR(path.GetPointAtDistance(length + 1, true).reference,
                    path.segments[0].samples.back().reference, 0);

    curve.normalGenerationMode = CurveNormalGenerationMode::BiasTowardsUp;
    curve.BindDataToPositionCurve();
    path.Recalculate();
    EXPECT_VEC_NEAR(path.GetPointAtDistance(length / 2, false).reference, Vector3(0, 1, 0), 0);
}

TEST(ReferenceFrames, RingPoints) {
    PointOnCurve p(0, 0, {1, 2, 3}, 0, {1, 0, 0});
    p.reference = {0, 1, 0};
    EXPECT_VEC_NEAR(p.GetRingPoint(0, 2), Vector3(1, 4, 3), TIGHT);
    EXPECT_VEC_NEAR(p.GetRingPoint(180, 1), Vector3(1, 1, 3), TIGHT);
    EXPECT_VEC_NEAR(p.GetRingPoint(90, 1), Vector3(1, 2, 3) + Vector3::Cross(p.tangent, p.reference), TIGHT);
}

}  // namespace
