/*
 * Follows points through a camera's matrices, from world to clip space and from world to screen
 * and back. The fixture creates one camera in a world of its own, and each test places or turns it
 * through its transform before asking for matrices or points. Expected values come from the
 * camera's starting settings: a view 60 degrees high, with depth limits at 0.3 and 1000.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/world/World.h"
#include "tests/support/Expect.h"

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

using test_support::ExpectNear;

namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() { camera.aspect = 0.5f; }

    // Normalized device coordinates of a world point.
    Vector3 Ndc(const Vector3& world) const {
        // The view matrix applies first, then the projection; dividing by w afterwards brings in
        // the perspective.
        Vector4 clip = camera.projectionMatrix() * (camera.worldToCameraMatrix() * Vector4(world, 1));
        return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
    }

    // Declared before the camera, whose initializer already creates an object in it.
    engine::World world;
    Camera& camera = world.CreateGameObject("camera").AddComponent<Camera>();
};

TEST_F(CameraTest, PointsInFrontLandInClipSpaceWhereExpected) {
    // From (0, 0, -10) along +z; at depth d the view is tan(30°) d high either way, half that wide.
    camera.transform().SetPosition({0, 0, -10});
    const float half = std::tan(30 * engine::Mathf::DEG2RAD);
    struct Case {
        const char* name;
        Vector3 world;
        float ndcX, ndcY;
    };
    // For the last case, at depth 20 the view is half * 20 high and half * 10 wide either way; the
    // point lies at half of each, hence -0.5 twice.
    const Case cases[] = {
        {"centre", {0, 0, 0}, 0, 0},
        {"top edge", {0, half * 10, 0}, 0, 1},
        {"right edge", {half * 10 * 0.5f, 0, 0}, 1, 0},
        {"lower left, farther", {-half * 20 * 0.25f, -half * 20 * 0.5f, 10}, -0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 ndc = Ndc(c.world);
        EXPECT_NEAR(ndc.x, c.ndcX, 1e-5f);
        EXPECT_NEAR(ndc.y, c.ndcY, 1e-5f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // The near limit maps to -1 and the far limit to 1.
    EXPECT_NEAR(Ndc({0, 0, -10 + 0.3f}).z, -1, 1e-4f);
    EXPECT_NEAR(Ndc({0, 0, -10 + 1000}).z, 1, 1e-4f);
}

TEST_F(CameraTest, ViewFollowsTheTransformsRotation) {
    // Turned to look along +x: its right is -z and its up stays +y.
    camera.transform().SetPosition({1, 0, 0});
    camera.transform().SetRotation(Quaternion::AngleAxis(90, Vector3::up()));
    // Relative to the camera the point is {5, 2, -3}: right is -z and gives 3, up gives 2, and
    // forward is +x and gives 5.
    ExpectNear(camera.worldToCameraMatrix().MultiplyPoint3x4({6, 2, -3}), {3, 2, 5});
    Vector3 ndc = Ndc({6, 0, 0});
    EXPECT_NEAR(ndc.x, 0, 1e-5f);
    EXPECT_NEAR(ndc.y, 0, 1e-5f);
}

TEST_F(CameraTest, ScreenPointsAreInPixelsAndGoBothWays) {
    camera.SetScreenSize(400, 800);
    EXPECT_FLOAT_EQ(camera.aspect, 0.5f);
    camera.transform().SetPosition({0, 0, -10});
    // The third value is the depth in world units, not a normalized one.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {200, 400, 10});
    const float half = std::tan(30 * engine::Mathf::DEG2RAD);
    ExpectNear(camera.WorldToScreenPoint({half * 5, half * 10, 0}), {400, 800, 10}, 1e-3f);

    // Turned about two axes, so that a mistake in sign or order cannot cancel out.
    camera.transform().SetRotation(Quaternion::Euler(20, -35, 0));
    for (const Vector3& screen : {Vector3(0, 0, 1), Vector3(100, 700, 25), Vector3(400, 800, 3)}) {
        SCOPED_TRACE(screen.y);
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, 1e-3f);
        // A renderer's wider view of a taller screen, without touching the camera's own.
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen, 75), 75), screen, 1e-3f);
    }
    // Taken at a corner, because at the screen's centre both angles give the same point.
    EXPECT_NE(camera.ScreenToWorldPoint({0, 0, 5}, 75), camera.ScreenToWorldPoint({0, 0, 5}));
}

TEST_F(CameraTest, ScreenSizeMustBePositive) {
    EXPECT_THROW(camera.SetScreenSize(0, 100), std::invalid_argument);
}

}  // namespace
