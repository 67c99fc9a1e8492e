/*
 * Checks how a curve component loads and saves its path, what its default path is, and how its
 * queries relate to the object it sits on. The storage tests feed StoredCurve through Read, change
 * single fields of it, and look at the path or at the error. The world tests take the path's local
 * answer, carry it through the object's transform and expect the component to agree. Segments
 * exist after Recalculate, which a bare component needs explicitly and which creation in a world
 * performs by itself.
 */
#include "curve/geometry/Curve3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "tests/curve/PathBuilder.h"

namespace {

using namespace curve_test;
using engine::Quaternion;
using Marrowby::Quillon::CurveNormalGenerationMode;
using Marrowby::Quillon::DimensionLockMode;
using Marrowby::Quillon::PointOnCurve;
using Json = nlohmann::ordered_json;

constexpr float TIGHT = 1e-4f;

// The stored form of a component with a two-group path.
Json StoredCurve() {
    // The second group is stored at y = 2 while the lock mode 2 holds y at zero, so the stored
    // position and the one read through the path differ. Profiles are left out on purpose of the
    // reader's defaults: loading must succeed without them.
    return Json::parse(R"({
        "placeLockedPoints": false,
        "guidFactory": {"currentGUID": 2},
        "positionCurve": {
            "PointGroups": [
                {"isPointLocked": true, "leftTangent": [-1, 0, 0], "rightTangent": [1, 0, 0], "position": [0, 0, 0],
                 "guid": {"id": 1}, "segmentIndex": 0},
                {"isPointLocked": false, "leftTangent": [0, 0, -1], "rightTangent": [0, 0, 1], "position": [3, 2, 3],
                 "guid": {"id": 2}, "segmentIndex": 1}
            ],
            "dimensionLockMode": 2,
            "normalGenerationMode": 1,
            "isClosedLoop": false,
            "automaticTangents": false,
            "automaticTangentSmoothing": 0.35
        },
        "lockToPositionZero": 2,
        "normalGenerationMode": 1,
        "samplesPerSegment": 10
    })");
}

// The word "place" becomes the start of the path in error messages, which the unknown-field test
// compares in full.
void Read(Curve3D& curve, const Json& json) {
    engine::JsonFieldReader::Read(json, "place", [&](engine::FieldVisitor& v) { curve.StoredFields(v); });
}

TEST(Curve3DStoredData, ReadsTheStoredPathAndWritesItBack) {
    Curve3D curve;
    const Json stored = StoredCurve();
    Read(curve, stored);

    EXPECT_FALSE(curve.placeLockedPoints);
    EXPECT_EQ(curve.guidFactory.currentGUID, 2);
    EXPECT_EQ(curve.samplesPerSegment, 10);
    BezierCurve& path = *curve.positionCurve;
    EXPECT_EQ(path.owner, &curve);
    EXPECT_EQ(path.dimensionLockMode, DimensionLockMode::y);
    EXPECT_EQ(path.normalGenerationMode, CurveNormalGenerationMode::BiasTowardsUp);
    ASSERT_EQ(path.PointGroups.size(), 2u);
    // The owner links are not in the stored data, so reading has to restore them.
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(path.PointGroups[g]->owner, &path);
        EXPECT_EQ(path.PointGroups[g]->guid.id, g + 1);
        EXPECT_EQ(path.PointGroups[g]->segmentIndex, g);
    }
    EXPECT_TRUE(path.PointGroups[0]->isPointLocked);
    EXPECT_VEC_NEAR(path.PointGroups[1]->position, Vector3(3, 2, 3), 0);  // stored as given,
    EXPECT_VEC_NEAR(path[3], Vector3(3, 0, 3), 0);                        // read through the lock
    // The path is indexed by control point: 0 and 3 are the group positions, 1 and 2 the handles
    // between them. Here (3, 2, 3) plus the left tangent (0, 0, -1) is (3, 2, 2), and the lock
    // sets y to 0.
    EXPECT_VEC_NEAR(path[2], Vector3(3, 0, 2), 0);

    curve.Recalculate();
    ASSERT_EQ(path.segments.size(), 1u);
    // One segment with samplesPerSegment = 10 gives ten samples.
    EXPECT_EQ(path.segments[0].samples.size(), 10u);

    // Every stored key comes back as it was; the fields the data left out are written with their defaults.
    Json written = engine::JsonFieldWriter::Write([&](engine::FieldVisitor& v) { curve.StoredFields(v); });
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(written[it.key()], it.value()) << it.key();
}

TEST(Curve3DStoredData, PathModesFollowTheComponent) {
    Json stored = StoredCurve();
    // The path's own modes are made to disagree with the component's. The component wins: lock 3
    // is z and normal mode 1 is BiasTowardsUp, so the path's 0 and 3 are overwritten on reading.
    stored["positionCurve"]["dimensionLockMode"] = 0;
    stored["positionCurve"]["normalGenerationMode"] = 3;
    stored["lockToPositionZero"] = 3;
    Curve3D curve;
    Read(curve, stored);
    EXPECT_EQ(curve.positionCurve->dimensionLockMode, DimensionLockMode::z);
    EXPECT_EQ(curve.positionCurve->normalGenerationMode, CurveNormalGenerationMode::BiasTowardsUp);

    Curve3D fresh;
    fresh.Clear();
    EXPECT_VEC_NEAR((*fresh.positionCurve)[3], Vector3(1, 1, 0), 0);
    // Changing the component's field does not by itself guarantee that the path follows;
    // BindDataToPositionCurve hands the mode over.
    fresh.lockToPositionZero = DimensionLockMode::y;
    fresh.BindDataToPositionCurve();
    // Two groups have six control points. Indices -1 and 4 are the outer handles, before the first
    // position and after the last, and the lock must hold for them too.
    for (int i = -1; i <= 4; ++i) EXPECT_EQ((*fresh.positionCurve)[i].y, 0) << i;
}

TEST(Curve3DStoredData, UnknownFieldsNameTheirPlace) {
    Json stored = StoredCurve();
    // An unknown key raises instead of being skipped, so a misspelt field cannot quietly leave a
    // default in its place. The message gives the index of the group.
    stored["positionCurve"]["PointGroups"][1]["colour"] = 1;
    Curve3D curve;
    try {
        Read(curve, stored);
        // Reached when nothing was thrown; without it, a reader that accepts the key would pass.
        FAIL() << "expected a FieldError";
    } catch (const engine::FieldError& e) {
        EXPECT_STREQ(e.what(), "place.positionCurve.PointGroups[1]: unknown field 'colour'");
    }
}

TEST(Curve3DComponent, ClearMakesTheDefaultPath) {
    Curve3D curve;
    // Three groups come first, so the count of two below shows that Clear replaced the path.
    BuildPath(curve, Polyline({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, false));
    curve.Clear();
    ASSERT_EQ(curve.positionCurve->PointGroups.size(), 2u);
    EXPECT_EQ(curve.positionCurve->owner, &curve);
    EXPECT_FLOAT_EQ(curve.CurveLength(), curve.positionCurve->segments[0].length);
    // sqrt(2) is the straight distance from the origin to the default end point (1, 1, 0), and a
    // bent path must be longer.
    EXPECT_GT(curve.CurveLength(), std::sqrt(2.0f));
    EXPECT_LT(curve.CurveLength(), 3);
    EXPECT_FALSE(curve.IsClosedLoop());
}

TEST(Curve3DComponent, WorldQueriesOffAnObjectAndDistancesThatAreNoNumberRaise) {
    Curve3D curve;
    BuildPath(curve, Polyline({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, false));
    // Off an object there is no world space: local queries still answer.
    EXPECT_THROW(curve.GetPointAtDistanceAlongCurve(1), std::logic_error);
    EXPECT_THROW(curve.GetClosestPointOnCurve({1, 1, 0}), std::logic_error);
    EXPECT_FLOAT_EQ(curve.positionCurve->GetPointAtDistance(1, false).position.x, 1);
    const float nan = std::nanf(""), inf = INFINITY;
    // Finite distances outside the path are accepted elsewhere, but these three values have no
    // place on it or beyond it. The size query must refuse them even though its constant profile
    // would give the same answer for any distance.
    for (float bad : {nan, inf, -inf}) {
        EXPECT_THROW(curve.positionCurve->GetPointAtDistance(bad, true), std::invalid_argument) << bad;
        EXPECT_THROW(curve.GetSizeAtDistanceAlongCurve(bad), std::invalid_argument) << bad;
        EXPECT_THROW(curve.positionCurve->GetDistanceAtSegmentIndexAndTime(0, bad), std::invalid_argument)
            << bad;
        EXPECT_THROW(curve.sizeSampler->InsertPointAtDistance(bad, *curve.positionCurve),
                     std::invalid_argument)
            << "no keyframe lands at the end for " << bad;
    }
    // The refused insertions must leave the sampler as it was, with no keyframe half added.
    EXPECT_TRUE(curve.sizeSampler->points.empty());
}

// GoogleTest builds a new fixture for every test, so no object carries over from one world to the
// next.
class Curve3DInWorld : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(Curve3DInWorld, QueriesAreInWorldSpaceWithLocalDistances) {
    engine::GameObject& go = world.CreateGameObject("Track");
    go.transform().SetPosition({10, 0, 5});
    go.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    go.transform().SetLocalScale({2, 2, 2});
    auto& curve = go.AddComponent<Curve3D>();
    BuildPath(curve, Polyline({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, false));
    EXPECT_NEAR(curve.CurveLength(), 4, TIGHT);  // local units, whatever the scale

    // Local (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and moves to (10, 0, 3).
    PointOnCurve p = curve.GetPointAtDistanceAlongCurve(1);
    EXPECT_VEC_NEAR(p.position, Vector3(10, 0, 3), TIGHT);  // +x turned to -z, doubled, moved
    EXPECT_VEC_NEAR(p.tangent, Vector3(0, 0, -1), TIGHT);   // rotation only: still a unit vector
    EXPECT_VEC_NEAR(p.reference, Vector3(0, 1, 0), TIGHT);
    EXPECT_NEAR(p.distanceFromStartOfCurve, 1, TIGHT);
    EXPECT_EQ(p.segmentIndex, 0);
    // The first segment is 2 long with evenly spaced handles, so distance 1 is at half its time.
    EXPECT_NEAR(p.time, 0.5f, TIGHT);

    // -1 and 9 lie outside the path of length 4; there, too, the component must give what the path
    // gives.
    for (float d : {-1.0f, 0.7f, 2.5f, 9.0f}) {
        SCOPED_TRACE(d);
        PointOnCurve local = curve.positionCurve->GetPointAtDistance(d, true);
        PointOnCurve world_ = curve.GetPointAtDistanceAlongCurve(d);
        EXPECT_VEC_NEAR(world_.position, go.transform().TransformPoint(local.position), TIGHT);
        EXPECT_VEC_NEAR(curve.GetPositionAtDistanceAlongCurve(d), world_.position, TIGHT);
        EXPECT_VEC_NEAR(curve.GetTangentAtDistanceAlongCurve(d), world_.tangent, TIGHT);
        EXPECT_VEC_NEAR(curve.GetReferenceAtDistanceAlongCurve(d, false), world_.reference, TIGHT);
        // The default rotation profile is 0: applying it changes nothing.
        EXPECT_VEC_NEAR(curve.GetReferenceAtDistanceAlongCurve(d, true), world_.reference, TIGHT);
    }
}

TEST_F(Curve3DInWorld, MovedRotatedScaledLoopWithAFrameAcrossThePath) {
    engine::GameObject& go = world.CreateGameObject("Loop");
    go.transform().SetPosition({-3, 1, 2});
    go.transform().SetRotation(Quaternion::Euler(30, -45, 10));
    // The scale is uneven on purpose. Applied to directions, it would change their length and the
    // right angle between tangent and reference, so they may take the rotation alone.
    go.transform().SetLocalScale({1, 3, 0.5f});
    auto& curve = go.AddComponent<Curve3D>();
    BuildPath(curve, Polyline({{0, 0, 0}, {3, 1, 0}, {3, 0, 3}, {0, 2, 3}}, true), true);
    ASSERT_TRUE(curve.IsClosedLoop());
    const Quaternion rotation = go.transform().rotation();
    for (float d : {0.0f, 1.1f, 5.5f, curve.CurveLength() + 1.1f}) {
        SCOPED_TRACE(d);
        PointOnCurve local = curve.positionCurve->GetPointAtDistance(d, true);
        PointOnCurve p = curve.GetPointAtDistanceAlongCurve(d);
        EXPECT_VEC_NEAR(p.tangent, rotation * local.tangent, TIGHT);
        EXPECT_VEC_NEAR(p.reference, rotation * local.reference, TIGHT);
        EXPECT_NEAR(p.tangent.Magnitude(), 1, TIGHT);
        EXPECT_NEAR(Vector3::Dot(p.tangent, p.reference), 0, TIGHT);
        EXPECT_FLOAT_EQ(p.distanceFromStartOfCurve, local.distanceFromStartOfCurve);
    }
    // Distances wrap on a closed loop: one full length plus 1.1 is the same place as 1.1.
    EXPECT_VEC_NEAR(curve.GetPointAtDistanceAlongCurve(curve.CurveLength() + 1.1f).position,
                    curve.GetPointAtDistanceAlongCurve(1.1f).position, TIGHT);
}

TEST_F(Curve3DInWorld, CreationRecalculatesTheStoredPath) {
    Curve3D* curve = world.Construct([&] {
        auto& c = world.CreateGameObject("Loaded").AddComponent<Curve3D>();
        // Read runs before creation finishes and nothing here calls Recalculate, so the segment
        // found below was made by creation itself.
        Read(c, StoredCurve());
        return &c;
    });
    ASSERT_EQ(curve->positionCurve->segments.size(), 1u);
    // The end is stored at y = 2 but comes out at 0, so the lock holds for the sampled path as
    // well.
    EXPECT_VEC_NEAR(curve->GetPositionAtDistanceAlongCurve(curve->CurveLength()), Vector3(3, 0, 3), TIGHT);

    // A component made without stored data holds the default curve.
    auto& fresh = world.CreateGameObject("Fresh").AddComponent<Curve3D>();
    ASSERT_EQ(fresh.positionCurve->segments.size(), 1u);
    EXPECT_VEC_NEAR(fresh.GetPositionAtDistanceAlongCurve(fresh.CurveLength()), Vector3(1, 1, 0), TIGHT);
}

}  // namespace
