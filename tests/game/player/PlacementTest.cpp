/*
 * Checks how an object is put on the curve by a distance and a sideways offset. Setting the values
 * and moving are separate steps: a move reads the stored values, finds the point on the curve,
 * shifts it along the object's right axis and then turns the object along the track. Most tests
 * step the world once first, so that the new component has started. The last test covers level
 * authoring, where edit hooks write positions into the level data that play later uses as they
 * are.
 */
#include <gtest/gtest.h>

#include "curve/geometry/Curve3D.h"
#include "engine/world/World.h"
#include "game/content/LevelAuthoring.h"
#include "game/player/FinishPointPositionController.h"
#include "game/player/MoveAlongCurveController.h"
#include "tests/support/Expect.h"
#include "tests/support/GameHarness.h"

using engine::Quaternion;
using engine::Vector3;
using Json = nlohmann::ordered_json;

using test_support::ExpectNear;

namespace {

constexpr float NEAR = 1e-3f;

// A straight track of length 100 along +z, built in the game scene.
struct Track : GameHarness {
    // The level has to be written before the scene loads, because loading is what reads it and
    // builds the curve.
    Track() {
        WriteLevel(1, StraightLevel(100));
        LoadGameScene();
    }
    MoveAlongCurveController& Placed(const char* name) {
        return world().CreateGameObject(name).AddComponent<MoveAlongCurveController>();
    }
};

}  // namespace

// A caller that uses SetValues must follow it with MoveAlongCurve; SetValuesAndMove does both.
// Until then the object stays at the origin.
TEST(Placement, SetValuesAloneNeverMoves) {
    Track track;
    auto& placed = track.Placed("gate");
    track.Step();
    placed.SetValues(40, 0);
    EXPECT_EQ(placed.transform().position(), Vector3::zero());
    placed.MoveAlongCurve();
    ExpectNear(placed.transform().position(), {0, 0, 40}, NEAR);
    placed.SetValuesAndMove(60, 0);
    ExpectNear(placed.transform().position(), {0, 0, 60}, NEAR);
}

TEST(Placement, ZeroOffsetSitsOnTheCurveWhateverTheOrientation) {
    Track track;
    auto& placed = track.Placed("marker");
    track.Step();
    // An arbitrary tilt: with an offset of 0 the right axis has no effect on the position, and the
    // move replaces the whole rotation.
    placed.transform().SetRotation(Quaternion::Euler(30, 140, 70));
    placed.SetValuesAndMove(25, 0);
    ExpectNear(placed.transform().position(), {0, 0, 25}, NEAR);
    ExpectNear(placed.transform().forward(), {0, 0, 1}, NEAR);
    ExpectNear(placed.transform().up(), {0, 1, 0}, NEAR);
}

// The position is worked out before the rotation is replaced. With the right axis on +z, distance
// 50 and offset 2 land at z = 52. That move turns the right axis to +x, so the same values then
// give x = 2, z = 50. Code that needs a true sideways offset must have the object facing along the
// track beforehand.
TEST(Placement, OffsetFollowsTheRightAxisOfTheOrientationBeforeTheCall) {
    Track track;
    auto& placed = track.Placed("gate");
    track.Step();
    // Turned to face -x, so its right axis is +z before the first placement.
    placed.transform().SetRotation(Quaternion::AngleAxis(-90, Vector3::up()));
    placed.SetValuesAndMove(50, 2);
    ExpectNear(placed.transform().position(), {0, 0, 52}, NEAR);
    ExpectNear(placed.transform().right(), {1, 0, 0}, NEAR);
    // Placed again, it now offsets along the track's right axis.
    placed.MoveAlongCurve();
    ExpectNear(placed.transform().position(), {2, 0, 50}, NEAR);
}

TEST(Placement, EarlyPlacementFindsAndMeasuresTheCurveItself) {
    // Another component places this object from its own start hook, before the placement has started.
    struct EarlyPlacer : engine::Component {
        engine::Ref<MoveAlongCurveController> target;
        void OnStart() override { target->SetValuesAndMove(30, 0); }
        // A negative order runs this start hook ahead of components with the default order, which
        // is what makes the placement early.
        int ExecutionOrder() const override { return -10; }
    };
    Track track;
    auto* curve = track.world().FindFirstActive<Marrowby::Quillon::Curve3D>();
    ASSERT_TRUE(curve);
    auto& placed = track.Placed("archer");
    auto& placer = track.world().CreateGameObject("placer").AddComponent<EarlyPlacer>();
    // Must be set before the step, since the start hook uses the target at once.
    placer.target = &placed;
    track.Step();
    EXPECT_EQ(placed.curve.Get(), curve);
    ExpectNear(placed.transform().position(), {0, 0, 30}, NEAR);
}

TEST(Placement, FacesAlongABendWithTheCurvesUp) {
    GameHarness game;
    game.LoadGameScene();  // the built-in level 1 winds
    auto* curve = game.world().FindFirstActive<Marrowby::Quillon::Curve3D>();
    ASSERT_TRUE(curve);
    auto& placed = game.world().CreateGameObject("x").AddComponent<MoveAlongCurveController>();
    game.Step();
    // Sixty percent of the measured length, so the test holds for whatever length the winding
    // level has.
    float d = curve->CurveLength() * 0.6f;
    placed.SetValuesAndMove(d, 0);
    auto point = curve->GetPointAtDistanceAlongCurve(d);
    ExpectNear(placed.transform().position(), point.position, NEAR);
    ExpectNear(placed.transform().forward(), point.tangent, NEAR);
    // Both are unit vectors, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(Vector3::Dot(placed.transform().up(), point.reference), 1, 1e-3f);
}

TEST(Authoring, PlacesObjectsAndRunsEditHooksOnlyWhileAuthoring) {
    Json finish = {{"template", "FinishPoint"},
                   {"rotation", {0, 0, 0}},
                   {"components", {{"FinishPointPositionController", {{"distanceAlongCurve", 90}}}}}};
    Json level = StraightLevel(100, Json::array({finish}));
    Json authored;
    {
        // This world lives only for the authoring call; the level data is kept outside the block
        // and outlives it.
        GameHarness content;  // a world with the game's templates
        authored = AuthorLevel(content.world(), level, "Level1.json");
    }
    // Entry 0 comes from the straight level itself, so the added finish point is entry 1. It was
    // given no position, and authoring has worked one out from its distance of 90.
    const Json& entry = authored["objects"][1];
    ExpectNear({entry["position"][0], entry["position"][1], entry["position"][2]}, {0, 0, 90}, NEAR);
    EXPECT_EQ(entry["components"]["FinishPointPositionController"]["distanceAlongCurve"], 90);

    // In play the marker stays where the file puts it, even when its distance says otherwise.
    authored["objects"][1]["components"]["FinishPointPositionController"]["distanceAlongCurve"] = 10;
    GameHarness game;
    game.WriteLevel(1, authored);
    game.LoadGameScene();
    game.Step(5);
    auto* marker = game.world().FindFirstActive<FinishPointPositionController>();
    ASSERT_TRUE(marker);
    ExpectNear(marker->transform().position(), {0, 0, 90}, NEAR);
    // Still 0, neither 10 nor 90: in play nothing hands the marker's distance to its placement.
    EXPECT_FLOAT_EQ(marker->moveAlongCurveController->distanceAlongCurve, 0);
}
