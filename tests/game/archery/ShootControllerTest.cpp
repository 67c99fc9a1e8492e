/*
 * Sets up a small archery world and checks the velocity and flight time the shooter computes
 * against ballistics worked out here by hand. The expected points come from the arrow's equation
 * of motion, so the first tests need no frame to pass: they read the velocity, then the time
 * stored by the same call. The later tests raise game notifications on the world and look at the
 * shooter's flags, its two bow objects and its aim line. The last one checks that destroying the
 * shooter ends its subscriptions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/support/Expect.h"

using engine::Vector3;

using test_support::ExpectNear;

namespace {

// One bow in a bare world: launch point, aim point, aim line and the two bow looks.
struct Bow {
    engine::World world;
    // Both pointers refer to components of objects made by the world, so they are good only as
    // long as those objects live.
    ShootController* shooter = nullptr;
    engine::LineRenderer* line = nullptr;

    Bow(Vector3 launch, Vector3 aim, float shootHeight) {
        // The references are filled in inside Construct, which holds the components' hooks back
        // until the whole scene is wired. The shooter therefore doesn't start up with its points,
        // line or bows still unset.
        world.Construct([&] {
            auto& archer = world.CreateGameObject("Archer");
            auto& from = world.CreateGameObject("ShootPosition", &archer.transform());
            auto& to = world.CreateGameObject("Target");
            from.transform().SetPosition(launch);
            to.transform().SetPosition(aim);
            shooter = &archer.AddComponent<ShootController>();
            shooter->ShootPosition = &from.transform();
            shooter->EndPosition = &to.transform();
            shooter->shootHeight = shootHeight;
            line = &archer.AddComponent<engine::LineRenderer>();
            shooter->lineRenderer = line;
            shooter->GreenBow = &world.CreateGameObject("GreenBow", &archer.transform());
            shooter->RedBow = &world.CreateGameObject("RedBow", &archer.transform());
        });
    }

    Vector3 Launch() const { return shooter->ShootPosition->position(); }
    // Where the arrow of the computed velocity is after t seconds.
    Vector3 At(Vector3 velocity, float t) {
        // Constant acceleration: start + v·t + g·t²/2, with gravity as a vector from the world, so
        // its downward sign is already in it.
        return Launch() + velocity * t + world.physics().gravity * (t * t) / 2;
    }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST(ShotTrajectory, ArcsThroughItsApexAndComesDownAtTheAimPoint) {
    // Has to agree with the world's gravity: the expected times and apex use this number, while
    // At() uses the world's own vector.
    const float g = 9.81f;
    struct Case {
        const char* name;
        Vector3 aim;  // from a launch point at (0, 1, 0)
        float height;
        float time;     // expected flight time
        Vector3 lands;  // where the arc is at that time
        float apex;     // height of its highest point above the launch point
    };
    // A flight is a climb to the apex plus a fall from it, each lasting sqrt(2·h/g). For the
    // downhill case the climb of 1.5 takes sqrt(3/g), about 0.55 s. The apex is then at y = 2.5
    // and the aim at -1, so the fall of 3.5 takes sqrt(7/g), about 0.84 s, and the flight about
    // 1.40 s. A NAN time means that no exact duration is expected.
    const std::vector<Case> cases = {
        {"level", {0, 1, 12}, 0.5f, 2 * std::sqrt(2 * 0.5f / g), {0, 1, 12}, 0.5f},
        {"downhill and sideways", {3, -1, 10}, 1.5f, std::sqrt(3 / g) + std::sqrt(7 / g), {3, -1, 10}, 1.5f},
        {"aim at the apex height", {0, 2.5f, 8}, 1.5f, std::sqrt(3 / g), {0, 2.5f, 8}, 1.5f},
        // No real flight reaches it: the arc comes down level with its apex, above the aim point.
        {"aim above the apex", {0, 4, 8}, 1.5f, std::sqrt(3 / g), {0, 2.5f, 8}, 1.5f},
        {"flat arc", {0, 1, 12}, 0, NAN, {0, 1, 12}, 0},
        {"negative height", {0, 0, 12}, -1, NAN, {0, 0, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bow bow({0, 1, 0}, c.aim, c.height);
        Vector3 v = bow.shooter->CalculateArrowSpeed();
        float t = bow.shooter->calculatedTime;
        // Checked before the position is worked out, because a height of zero or below, or an aim
        // above the apex, could easily lead to a division by zero or the root of a negative
        // number.
        ASSERT_TRUE(Finite(v));
        ASSERT_TRUE(std::isfinite(t));
        ASSERT_GT(t, 0);
        // The flat and negative heights only need some positive time that still brings the arrow
        // to the aim point.
        if (!std::isnan(c.time)) {
            EXPECT_NEAR(t, c.time, 1e-5f);
        }
        ExpectNear(bow.At(v, t), c.lands, 1e-3f);
        // Speed upwards turns into height as v²/(2g), which gives the rise above the launch point.
        // A negative shoot height is expected to act like zero here.
        EXPECT_NEAR(v.y * v.y / (2 * g), c.apex, 1e-3f);
    }
}

TEST(ShotTrajectory, LevelShotPeaksHalfwayAtTheShootHeight) {
    // Launch and aim share a height, so climb and fall take equally long and the middle of the
    // flight is also the middle of the ground covered: z = 5, at y = 1 + 0.5.
    Bow bow({2, 1, 0}, {2, 1, 10}, 0.5f);
    Vector3 v = bow.shooter->CalculateArrowSpeed();
    float half = bow.shooter->calculatedTime / 2;
    ExpectNear(bow.At(v, half), {2, 1.5f, 5});
    EXPECT_NEAR(v.y - 9.81f * half, 0, 1e-4f) << "climbing stops at the middle";
}

TEST(ShotTrajectory, PathStartsTwiceAtTheLaunchPointAndEndsShortOfTheAim) {
    // Two lengths show that the spacing follows pathLength. With 5 points the times are 0, 0, T/5,
    // 2T/5 and 3T/5; with 30 the last one is 28T/30.
    for (int points : {30, 5}) {
        SCOPED_TRACE(points);
        Bow bow({0, 1, 0}, {1, 0.5f, 12}, 1);
        bow.shooter->pathLength = points;
        bow.shooter->DrawPath();
        const auto& path = bow.shooter->travelingPositions;
        ASSERT_EQ(path.size(), static_cast<size_t>(points));
        EXPECT_EQ(path[0], bow.Launch());
        EXPECT_EQ(path[1], bow.Launch());
        Vector3 v = bow.shooter->CalculateArrowSpeed();
        // Read after CalculateArrowSpeed, so that velocity and time belong to the same
        // computation.
        float T = bow.shooter->calculatedTime;
        for (int k = 1; k < points; ++k)
            ExpectNear(path[k], bow.At(v, static_cast<float>(k - 1) / points * T));
        // Spells out the gap at the end: the last point lies two steps of T/points before the
        // landing.
        ExpectNear(path.back(), bow.At(v, static_cast<float>(points - 2) / points * T));
        EXPECT_EQ(bow.line->positions(), path) << "the aim line shows the same points";
    }
}

TEST(ShotTrajectory, ModeNotificationsSwitchFlagsAndBowLooks) {
    struct Step {
        // A plain function pointer that fetches the notification from a given world, so one table
        // can drive three different events.
        engine::Event<bool>& (*event)(engine::World&);
        bool value;
        bool green, super, power;  // flags afterwards
        bool greenBow, redBow;
    };
    // The steps build on each other. Switching super or power on shows the red bow and hides the
    // green one. Switching a mode off hides both bows, even if another mode is still on: after the
    // fourth step power is set, yet neither bow shows, and the red one returns only when power is
    // raised again.
    const std::vector<Step> steps = {
        {&GameManager::OnSetGreenArrows, true, true, false, false, true, false},
        {&GameManager::OnSetSuperArrows, true, true, true, false, false, true},
        {&GameManager::OnSetPowerArrows, true, true, true, true, false, true},
        {&GameManager::OnSetSuperArrows, false, true, false, true, false, false},
        {&GameManager::OnSetPowerArrows, true, true, false, true, false, true},
        {&GameManager::OnSetGreenArrows, false, false, false, true, false, false},
    };
    // Made once, outside the loop, because each row expects the flags left by the rows before it.
    Bow bow({0, 1, 0}, {0, 1, 10}, 1);
    ShootController& s = *bow.shooter;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].event(bow.world).Raise(steps[i].value);
        EXPECT_EQ(s.shootGreenArrows, steps[i].green);
        EXPECT_EQ(s.shootSuperArrows, steps[i].super);
        EXPECT_EQ(s.shootPowerArrows, steps[i].power);
        EXPECT_EQ(s.GreenBow->activeSelf(), steps[i].greenBow);
        EXPECT_EQ(s.RedBow->activeSelf(), steps[i].redBow);
    }
}

TEST(ShotTrajectory, BowLooksChangeOnlyWhenBothAreSet) {
    Bow bow({0, 1, 0}, {0, 1, 10}, 1);
    engine::GameObject& red = *bow.shooter->RedBow;
    // Clears only the shooter's reference; the green bow object itself stays in the world.
    bow.shooter->GreenBow.Reset();
    GameManager::OnSetSuperArrows(bow.world).Raise(true);
    EXPECT_TRUE(bow.shooter->shootSuperArrows);
    EXPECT_TRUE(red.activeSelf()) << "left as it was";
    // This is the step that tells: with both bows set, switching super off would hide the red one.
    GameManager::OnSetSuperArrows(bow.world).Raise(false);
    EXPECT_TRUE(red.activeSelf());
}

TEST(ShotTrajectory, GreenModeLastsOneVolleyEvenForAShooterThatCannotShoot) {
    for (bool canShoot : {true, false}) {
        SCOPED_TRACE(canShoot);
        Bow bow({0, 1, 0}, {0, 1, 10}, 1);
        // Super mode is switched on as well, to show that the volley ends green mode alone and
        // leaves the other flag standing.
        GameManager::OnSetSuperArrows(bow.world).Raise(true);
        GameManager::OnSetGreenArrows(bow.world).Raise(true);
        bow.shooter->SetCanShoot(canShoot);
        PlayerNavigationController::OnShootCommand(bow.world).Raise();  // no arrow pool: nothing flies
        EXPECT_FALSE(bow.shooter->shootGreenArrows);
        EXPECT_TRUE(bow.shooter->shootSuperArrows);
        EXPECT_FALSE(bow.shooter->GreenBow->activeSelf());
        EXPECT_FALSE(bow.shooter->RedBow->activeSelf()) << "even though super mode is still on";
        EXPECT_EQ(bow.line->enabled(), !canShoot) << "firing hides the aim line";
    }
}

TEST(ShotTrajectory, ADestroyedShooterLeavesEveryNotification) {
    Bow bow({0, 1, 0}, {0, 1, 10}, 1);
    engine::World& world = bow.world;
    // The count of one beforehand gives the zero below its meaning.
    EXPECT_EQ(PlayerNavigationController::OnShootCommand(world).SubscriberCount(), 1u);
    world.Destroy(bow.shooter->gameObject());
    // Destroy only marks the object; it is gone at the end of the frame. From here on bow.shooter
    // must not be used, which is why the world is kept in a reference of its own.
    world.Frame(1.0f / 30);
    EXPECT_EQ(PlayerNavigationController::OnShootCommand(world).SubscriberCount(), 0u);
    EXPECT_EQ(GameManager::OnSetGreenArrows(world).SubscriberCount(), 0u);
    EXPECT_EQ(GameManager::OnSetSuperArrows(world).SubscriberCount(), 0u);
    EXPECT_EQ(GameManager::OnSetPowerArrows(world).SubscriberCount(), 0u);
    PlayerNavigationController::OnShootCommand(world).Raise();  // reaches no one
}
