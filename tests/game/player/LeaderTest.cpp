/*
 * Drives the leader through whole game frames and checks its fields and the objects around it.
 * Each test builds a CrowdScene, then usually starts play, holds or releases the screen for some
 * frames and reads the result. The stick value adds up in lastX, is joined by the formation
 * offset, kept within XOffset and handed to the placement controllers, while speed is a base plus
 * a variation that gates change. An end of the fight stops the crowd at once but ends the level
 * after a delay, so those tests step time on before they look at the panel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/content/Layers.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/hazards/BonusController.h"
#include "game/hazards/TrapController.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/UIController.h"
#include "tests/game/crowd/CrowdScene.h"

using engine::ProgressionStatus;
using engine::Vector3;

namespace {

constexpr Vector3 FAR_AWAY{-1000, -1000, -1000};

Vector3 Position(const MoveAlongCurveController& placement) {
    return placement.transform().position();
}

// A box on a layer, standing on the track at that distance.
engine::GameObject& Box(CrowdScene& scene, const char* name, int layer, float distance, bool trigger,
                        Vector3 size = {6, 2, 1}) {
    // The world owns the box, so callers get a reference and have nothing to free. With the
    // default size the box reaches half a unit before and behind its distance, which the tests
    // below count on for when contact begins.
    engine::GameObject& box = scene.world().CreateGameObject(name);
    box.SetLayer(layer);
    box.transform().SetPosition({0, 0, distance});
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    collider.isTrigger = trigger;
    return box;
}

// Counts the recorded progression calls that close a level, won or lost, and skips calls with
// another status. The conditional covers the whole "or" expression, so a call adds one at most.
int CountEnds(GameHarness& game) {
    int ends = 0;
    for (const auto& call : game.progression().calls)
        ends += call.status == ProgressionStatus::Complete || call.status == ProgressionStatus::Fail ? 1 : 0;
    return ends;
}

}  // namespace

TEST(Leader, RunsOnlyWhileTheScreenIsHeldInPlay) {
    CrowdScene scene;
    PlayerNavigationController& leader = scene.leader();
    scene.Hold(10);
    EXPECT_FLOAT_EQ(leader.distanceAlongCurve, 50) << "no run before play begins";

    scene.StartPlay();
    scene.Hold(30);
    // 30 frames at the base speed plus the default variation of 1.
    EXPECT_NEAR(leader.distanceAlongCurve, 50 + 30 * GameHarness::FRAME * 7, 1e-3f);
    // The track runs straight along z, so the distance along the curve and the world z must agree,
    // and x shows the sideways offset alone.
    Vector3 p = Position(*leader.moveAlongCurveController);
    EXPECT_NEAR(p.z, leader.distanceAlongCurve, 1e-3f);
    EXPECT_NEAR(p.x, 0, 1e-5f) << "straight on without the stick";

    float stopped = leader.distanceAlongCurve;
    scene.Release();
    scene.Step(10);
    EXPECT_FLOAT_EQ(leader.distanceAlongCurve, stopped);
}

// Each frame first places the leader by the old lastX and then adds the stick to it. With the
// stick at 1 and a limit of 2.5, three frames take lastX through 1, 2 and then 3 cut to 2.5, while
// the placement still shows the 2 of the frame before. By the sixth frame both have settled at
// 2.5.
TEST(Leader, StickAddsOncePerFrameUpToTheLateralLimitAndIsFollowedOneFrameLate) {
    struct Case {
        float horizontal;
        int frames;
        float lastX;
        float placed;  // the leader's and the aim marker's lateral offset
    };
    const Case cases[] = {
        {1, 1, 1, 0}, {1, 2, 2, 1}, {1, 3, 2.5f, 2}, {1, 6, 2.5f, 2.5f}, {-0.5f, 3, -1.5f, -1}};
    // A fresh scene for each case keeps lastX and the offsets of one case from leaking into the
    // next.
    for (const Case& c : cases) {
        CrowdScene scene;
        PlayerNavigationController& leader = scene.leader();
        leader.XOffset = 2.5f;
        scene.StartPlay();
        scene.joystick().SetHorizontal(c.horizontal);
        scene.Hold(c.frames);
        std::string label = std::to_string(c.horizontal) + " for " + std::to_string(c.frames);
        EXPECT_FLOAT_EQ(leader.lastX, c.lastX) << label;
        EXPECT_FLOAT_EQ(leader.moveAlongCurveController->xOffset, c.placed) << label;
        EXPECT_NEAR(Position(*leader.moveAlongCurveController).x, c.placed, 1e-3f) << label;
        EXPECT_FLOAT_EQ(leader.targetMoveAlongCurveController->xOffset, c.placed) << label;
        // The aim marker shares the leader's sideways offset but stays 12 units further along the
        // track.
        EXPECT_NEAR(Position(*leader.targetMoveAlongCurveController).z, leader.distanceAlongCurve + 12,
                    1e-3f);
    }
}

TEST(Leader, FormationOffsetShiftsTheLeaderWithinTheLimit) {
    CrowdScene scene;
    PlayerNavigationController& leader = scene.leader();
    leader.XOffset = 2.5f;
    // The offset of 3 is larger than the limit of 2.5, and the stick is untouched, so 0 + 3 must
    // come out as 2.5. This shows that the limit applies to the sum and not just to the steering.
    leader.xFormationOffset = 3;
    scene.StartPlay();
    scene.Hold(1);
    EXPECT_FLOAT_EQ(leader.moveAlongCurveController->xOffset, 2.5f);
    EXPECT_FLOAT_EQ(leader.lastX, 0) << "the steering value itself is not shifted";

    // A fixed seed makes the 200 draws repeatable. For a position of 30 the new distance may fall
    // up to 4 behind it but not ahead, and the sideways offset stays within 1.5 of the middle.
    scene.world().random().Seed(11);
    for (int i = 0; i < 200; ++i) {
        leader.SetNewArcherPosition(30);
        ASSERT_GE(leader.xFormationOffset, -1.5f);
        ASSERT_LE(leader.xFormationOffset, 1.5f);
        ASSERT_GE(leader.distanceAlongCurve, 26);
        ASSERT_LE(leader.distanceAlongCurve, 30);
    }
}

// The leader stands at 50 in a new scene. An enemy rear up to 3 units ahead, or already behind the
// leader, makes it take the enemies' speed of 4; further ahead it keeps its own 6 + 1 = 7.
TEST(Leader, KeepsTheEnemiesPaceNearTheirRear) {
    CrowdScene scene;
    PlayerNavigationController& leader = scene.leader();
    EXPECT_FLOAT_EQ(leader.SpeedRecalculate(), 7) << "without an enemy crowd";

    auto& enemies = scene.world().CreateGameObject("Enemies").AddComponent<EnemyClusterController>();
    enemies.speed = 4;
    struct Case {
        float lastPosition;
        float expected;
    };
    // A rear position that is not a number fails every ordered comparison, and the leader must
    // then fall back to its own speed.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{53, 4}, Case{53.5f, 7}, Case{40, 4}, Case{nan, 7}}) {
        enemies.lastPosition = c.lastPosition;
        EXPECT_FLOAT_EQ(leader.SpeedRecalculate(), c.expected) << "rear at " << c.lastPosition;
    }
    // Near the enemies the speed gates make no difference.
    enemies.lastPosition = 52;
    // Away from the enemies this gate would raise the speed above 7, so a result of 4 shows that
    // their pace replaces the sum instead of being added to it.
    leader.SetSpeedVariation(SpeedBonus::Increase);
    EXPECT_FLOAT_EQ(leader.SpeedRecalculate(), 4);
}

// Increase and Decrease move the variation by 0.8 of the base speed, and Neutral sets it to 0,
// which also drops the starting variation of 1. With a base of 10, one Decrease gives 1 - 8 = -7
// and a speed of 3; two Increases give 1 + 8 + 8 = 17 and a speed of 27. Decrease, Neutral,
// Increase ends at 0 + 8, so 18.
TEST(Leader, SpeedGatesAccumulateUntilReset) {
    struct Case {
        std::vector<SpeedBonus> gates;
        float speed;
    };
    using enum SpeedBonus;
    const Case cases[] = {{{Decrease}, 3},
                          {{Increase, Increase}, 27},
                          {{Increase, Neutral}, 10},
                          {{Decrease, Neutral, Increase}, 18}};
    for (const Case& c : cases) {
        CrowdScene scene;
        PlayerNavigationController& leader = scene.leader();
        leader.playerSpeed = leader.speed = 10;
        for (SpeedBonus gate : c.gates) leader.SetSpeedVariation(gate);
        EXPECT_FLOAT_EQ(leader.SpeedRecalculate(), c.speed) << c.gates.size() << " gates";
    }
}

// The three endings share one course: movement stops at once, the followers stop, and the panel
// opens after a delay. The two times in each case bracket that delay, about half a second for a
// win or a catch and about two seconds for a crash.
TEST(Leader, EndOfTheFightStopsTheCrowdAndEndsTheLevelAfterItsDelay) {
    enum class End { Win, Caught, Crash };
    struct Case {
        End end;
        float notYet;
        float done;
        const char* panel;
    };
    const Case cases[] = {
        {End::Win, 0.4f, 0.6f, "win"}, {End::Caught, 0.4f, 0.6f, "lose"}, {End::Crash, 1.9f, 2.1f, "lose"}};
    for (const Case& c : cases) {
        CrowdScene scene;
        PlayerNavigationController& leader = scene.leader();
        // Without this the obstacle in the crash case would not stop the leader.
        leader.CanPlayerDie = true;
        scene.formation().AddMinion(2, false, FAR_AWAY, 0);
        scene.StartPlay();
        scene.Hold(2);
        switch (c.end) {
            case End::Win:
                leader.WinLevelTimer();
                break;
            case End::Caught:
                leader.LoseLevelTimer();
                break;
            case End::Crash:
                // A solid box at the leader's own distance, so the next step already brings the
                // contact.
                Box(scene, "Saw", Layers::TRAP, leader.distanceAlongCurve, false);
                scene.Step();
                break;
        }
        const char* label = c.panel;
        EXPECT_FALSE(leader.move) << label;
        float at = leader.distanceAlongCurve;
        // The screen is held again on purpose: input after the end must not set the leader
        // running.
        scene.Hold(3);
        EXPECT_FLOAT_EQ(leader.distanceAlongCurve, at) << "stopped for good";
        // A crash switches the animator off and leaves the body to physics, so there is no stop
        // state to look for. The other two endings keep the animator and play the stop pose.
        if (c.end == End::Crash) {
            EXPECT_FALSE(scene.leaderAnimator().enabled());
            EXPECT_GT(leader.GetComponent<engine::Rigidbody>()->velocity.y, 0) << "thrown upwards";
        } else {
            EXPECT_EQ(scene.leaderAnimator().CurrentStateName(), PlayerAnimationController::STOP_STATE);
            EXPECT_EQ(scene.leaderAnimator().GetInteger(PlayerAnimationController::STATE),
                      PlayerAnimationController::STOPPED);
        }
        for (size_t i = 0; i < scene.FollowerCount(); ++i)
            EXPECT_EQ(scene.Follower(i).anim->GetInteger(PlayerAnimationController::STATE),
                      PlayerAnimationController::STOPPED);

        // Up to four frames have passed since the end was triggered: one for the contact, in the
        // crash case, and three while holding. Taking off four puts the crash check at notYet and
        // the other two a frame before it, which still lies inside the delay.
        scene.StepSeconds(c.notYet - 4 * GameHarness::FRAME);
        EXPECT_EQ(UIController::Instance(scene.world())->OpenPanel(), "") << label;
        scene.StepSeconds(c.done - c.notYet);
        EXPECT_EQ(UIController::Instance(scene.world())->OpenPanel(), c.panel) << label;
        EXPECT_TRUE(GameManager::Instance(scene.world())->gameStopped);
    }
}

// A continuous force changes the velocity by force / mass * time, here 5 / 2 * FRAME. The mass of
// 2 and the frame time both show in the result, so an impulse or a push that ignores mass would
// give another number. The last two steps prove that the force is not applied again.
TEST(Leader, CrashPushesUpOnceWithTheContinuousForce) {
    CrowdScene scene;
    PlayerNavigationController& leader = scene.leader();
    leader.CanPlayerDie = true;
    auto& body = *leader.GetComponent<engine::Rigidbody>();
    body.mass = 2;
    scene.StartPlay();
    scene.Hold(1);  // first placed on the track
    // The leader must stand still, or it would run on from the distance at which the box is put.
    scene.Release();
    Box(scene, "Blade", Layers::TRAP, leader.distanceAlongCurve, false);
    scene.Step(2);  // the contact, then the force over one step
    EXPECT_NEAR(body.velocity.y, 5.0f / 2 * GameHarness::FRAME, 1e-5f);
    scene.Step(2);
    EXPECT_NEAR(body.velocity.y, 5.0f / 2 * GameHarness::FRAME, 1e-5f) << "once";
}

TEST(Leader, SeveralEndsEndTheLevelOnce) {
    CrowdScene scene;
    PlayerNavigationController& leader = scene.leader();
    scene.StartPlay();
    // Each call stands for one more enemy reaching the crowd. The win comes last, and one second
    // is longer than both delays, so every scheduled end has had its turn before the checks.
    for (int enemy = 0; enemy < 3; ++enemy) leader.LoseLevelTimer();
    leader.WinLevelTimer();
    scene.StepSeconds(1);
    EXPECT_EQ(UIController::Instance(scene.world())->OpenPanel(), "lose")
        << "the first end scheduled runs first";
    EXPECT_EQ(CountEnds(scene), 1);
    EXPECT_EQ(scene.progression().calls.back().status, ProgressionStatus::Fail);
    EXPECT_EQ(scene.SavedInt(LevelController::CURRENT_LEVEL), -1) << "a loss does not advance the level";
}

// The leader starts at 50 and meets a speed gate at 52, two boxes without a matching component at
// 53, a trap zone from 55 to 57 and a solid obstacle whose near face is at 57.5.
TEST(Leader, GatesAndTrapZonesAnswerTheLeaderAndOnlyDeadlyCrashesStopIt) {
    // A trap that counts what the leader asks of it.
    struct CountingTrap : TrapController {
        int activated = 0;
        int deactivated = 0;
        void Activate() override { ++activated; }
        void Deactivate() override { ++deactivated; }
    };
    CrowdScene scene;
    PlayerNavigationController& leader = scene.leader();
    ASSERT_FALSE(leader.CanPlayerDie);

    engine::GameObject& gate = Box(scene, "SpeedPanel", Layers::GATE, 52, true);
    auto& bonus = gate.AddComponent<BonusController>();
    bonus.bonusType = BonusType::SpeedUp;
    // The bonus switches this collider off once it is used, and the check below reads it through
    // the same field.
    bonus.ColliderComponent = gate.GetComponent<engine::BoxCollider>();
    // A gate-layer box without a bonus and a trap-layer zone without a trap are passed by.
    Box(scene, "Arch", Layers::GATE, 53, true);
    Box(scene, "Rocks", Layers::TRAP, 53, true);
    engine::GameObject& zone = Box(scene, "TrapZone", Layers::TRAP, 56, true, {6, 2, 2});
    auto& trap = zone.AddComponent<CountingTrap>();
    Box(scene, "Obstacle", Layers::TRAP, 58, false);

    scene.StartPlay();
    scene.Hold(static_cast<int>(0.45f / GameHarness::FRAME));  // through the panel
    // The gate adds 0.8 of the base speed of 6 to the starting variation of 1, giving 5.8.
    EXPECT_FLOAT_EQ(leader.speedVariation, 1 + 0.8f * 6);
    EXPECT_FALSE(bonus.ColliderComponent->enabled()) << "spent";

    scene.Hold(20);
    // Past 57.5 the leader has reached the obstacle, so the checks that follow are not passing
    // merely because it stopped short.
    EXPECT_GT(leader.distanceAlongCurve, 57.5f);
    EXPECT_EQ(trap.activated, 1);
    EXPECT_EQ(trap.deactivated, 1);
    EXPECT_FLOAT_EQ(leader.speedVariation, 1 + 0.8f * 6) << "a bonus never fires twice";
    EXPECT_TRUE(leader.move) << "the obstacle is harmless while the leader cannot die";
    EXPECT_FALSE(leader.IsScheduled(PlayerNavigationController::DIE));
}

TEST(Leader, OnlyTheModelTaggedPlayerGivesTheShootCommandOnceInPlay) {
    CrowdScene scene;
    int commands = 0;
    int token = PlayerNavigationController::OnShootCommand(scene.world()).Subscribe([&] { ++commands; });
    scene.leader().ShootOrder();
    EXPECT_EQ(commands, 0) << "not before play begins";

    // The followers play the same shooting clip, without the tag.
    scene.formation().AddMinion(3, false, FAR_AWAY, 0);
    scene.StartPlay();
    // The clip releases every 0.9 s, so the next one would come at 2.2 s. A follower that also
    // gave the command would bring the count to 4 instead of 2.
    scene.StepSeconds(1.8f);  // the clip's release moment passes at 0.4 s and 1.3 s
    EXPECT_EQ(commands, 2);
    GameManager::Instance(scene.world())->gameStopped = true;
    scene.leader().ShootOrder();
    EXPECT_EQ(commands, 3) << "an ended game does not silence it";
    // The handler refers to the local counter, which is destroyed before the scene, so it has to
    // be removed first.
    PlayerNavigationController::OnShootCommand(scene.world()).Unsubscribe(token);
}

TEST(Leader, CrowdModelsRunWhileHeldAndStandAfterARelease) {
    CrowdScene scene;
    scene.formation().AddMinion(1, false, FAR_AWAY, 0);
    engine::Animator& leaderAnim = scene.leaderAnimator();
    engine::Animator& followerAnim = *scene.Follower(0).anim;
    // Reads the leader's state and checks on the way that the follower shows the same one, so each
    // use below covers the whole crowd.
    auto state = [&] {
        int s = leaderAnim.GetInteger(PlayerAnimationController::STATE);
        EXPECT_EQ(followerAnim.GetInteger(PlayerAnimationController::STATE), s);
        return s;
    };
    scene.Hold(2);
    EXPECT_EQ(state(), PlayerAnimationController::STANDING) << "not before play";
    scene.StartPlay();
    scene.Hold(2);
    EXPECT_EQ(state(), PlayerAnimationController::RUNNING);
    EXPECT_EQ(leaderAnim.CurrentStateName(), "Run");
    scene.Release();
    EXPECT_EQ(state(), PlayerAnimationController::STANDING);
    // Stopped is a final state: holding the screen afterwards must not bring back the running one.
    scene.leader().WinLevelTimer();
    scene.Hold(2);
    EXPECT_EQ(state(), PlayerAnimationController::STOPPED) << "a stopped crowd keeps its pose";
}

TEST(Leader, StartsWithTheLevelsLookAndTheTutorialOnAFreshDevice) {
    // The flag flips the skin and the tutorial setting together. Exactly one skin may be active in
    // each round, and the tutorial is scheduled only where it has not been seen.
    for (bool fresh : {false, true}) {
        CrowdScene::Options options;
        options.jelly = fresh;
        options.tutorialSeen = !fresh;
        CrowdScene scene(options);
        PlayerNavigationController& leader = scene.leader();
        EXPECT_FLOAT_EQ(leader.speed, 6);
        EXPECT_EQ(leader.StickmanSkin->activeSelf(), !fresh);
        EXPECT_EQ(leader.JellySkin->activeSelf(), fresh);
        EXPECT_EQ(GameManager::Instance(scene.world())->IsScheduled("ShowTutorial"), fresh);
    }
}

TEST(Leader, StartControlHandsTheJoystickToTheLeader) {
    CrowdScene scene;
    EXPECT_FALSE(scene.leader().joystick);
    scene.StartPlay();
    EXPECT_EQ(scene.leader().joystick.Get(), &scene.joystick());
}

// The edit hook passes the distance on to the placement but leaves the transform alone. The
// formation offset of 2 is not passed on, so the placement's offset stays 0.
TEST(Leader, EditingPlacesWithoutMoving) {
    CrowdScene scene;
    PlayerNavigationController& leader = scene.leader();
    Vector3 before = leader.transform().position();
    leader.distanceAlongCurve = 33;
    leader.xFormationOffset = 2;
    leader.OnEdit();
    EXPECT_FLOAT_EQ(leader.moveAlongCurveController->distanceAlongCurve, 33);
    EXPECT_FLOAT_EQ(leader.moveAlongCurveController->xOffset, 0);
    EXPECT_EQ(leader.transform().position(), before);
}
