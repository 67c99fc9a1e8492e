/*
 * Builds levels as JSON from the game's own templates, plays them with a simulated pointer and
 * stepped time, and checks what the leader, the crowd and the enemies did. The small JSON helpers
 * each describe one level object; Played turns the list into level 1, loads the game scene and
 * starts play, so a test only has to hold the pointer and step. Shots are counted by a subscriber
 * that writes to a local counter. That counter is destroyed before the game, so each test
 * unsubscribes at its end.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "game/content/CrowdAnimation.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/enemies/EnemyController.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuController.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/support/GameHarness.h"

using Json = nlohmann::ordered_json;

namespace {

Json Entry(const char* templateName, Json components) {
    return {{"template", templateName}, {"components", std::move(components)}};
}

Json Enemy(float distance, float column, int hp) {
    return Entry("Enemy",
                 {{"EnemyController", {{"HP", hp}, {"distanceAlongCurve", distance}, {"xOffset", column}}}});
}

// The game scene with a level of the game's own templates, play begun and the tutorial seen.
struct Played : GameHarness {
    // The order counts: the level is written before the scene that plays it loads, and the start
    // control can be tapped only once the scene has brought the menu in.
    explicit Played(Json objects) : GameHarness({{GameManager::TUTORIAL, 1}}) {
        WriteLevel(1, StraightLevel(200, std::move(objects)));
        LoadGameScene();
        world().FindFirstActive<MenuController>()->TapDownStartPlay();
    }
};

Json LeaderAt(float distance) {
    return Entry("Leader", {{"PlayerNavigationController", {{"distanceAlongCurve", distance}}}});
}

}  // namespace

TEST(SampleScene, AFixtureLevelPlaysTenHeldSecondsWithoutErrors) {
    Json objects = Json::array({
        LeaderAt(5),
        Entry("Formation", {{"ArchersFormationController", {{"maxMinions", 20}}}}),
        Entry("EnemyCluster", {{"EnemyClusterController", {{"speed", 4}, {"ZOffset", 1}}}}),
        Entry("AddGate", {{"BonusController", {{"BonusValue", 2}, {"distanceAlongCurve", 15}}}}),
        Entry("LosingZone", {{"MoveAlongCurveController", {{"distanceAlongCurve", 190}}}}),
        Entry("ArrowStop", {{"MoveAlongCurveController", {{"distanceAlongCurve", 196}}}}),
    });
    int enemies = 0;
    // Six enemies, in two rows of three, with 2 hit points each. The count of hurt enemies at the
    // end compares against that same 2.
    for (float row : {40.0f, 39.0f})
        for (float column : {-0.8f, 0.0f, 0.8f}) {
            objects.push_back(Enemy(row, column, 2));
            ++enemies;
        }
    // Declared before the game, so that messages from loading the scene and starting play are
    // captured too.
    engine::LogCapture log;
    Played game(objects);
    // Three archers here and the gate's BonusValue of 2 give the 5 expected below.
    ArchersFormationController::Instance(game.world())->AddMinion(3, false, {-1000, -1000, -1000}, 0);
    int volleys = 0;
    int token = PlayerNavigationController::OnShootCommand(game.world()).Subscribe([&] { ++volleys; });
    game.SetPointer(true);
    game.StepSeconds(10);
    PlayerNavigationController::OnShootCommand(game.world()).Unsubscribe(token);

    for (const auto& entry : log.Entries()) EXPECT_TRUE(entry.level == engine::LogLevel::Info) << entry.text;
    // From 5 to beyond 40 the leader has also passed the gate at 15.
    EXPECT_GT(PlayerNavigationController::Instance(game.world())->GetDistanceAlongCurve(), 40);
    EXPECT_EQ(ArchersFormationController::Instance(game.world())->Minions.size(), 5u) << "the gate added two";
    EXPECT_GE(volleys, 9);
    // Starts from all the enemies placed and takes off those still found with their full 2 points,
    // so an enemy that is gone from the world counts as hurt just like a wounded one.
    int hurt = enemies;
    for (EnemyController* enemy : game.world().FindAll<EnemyController>()) hurt -= enemy->HP == 2 ? 1 : 0;
    EXPECT_GT(hurt, 0) << "the volleys reach the enemies";
}

TEST(CrowdAnimation, TheLeadersModelShootsOncePerLoopRunningOrStandingUntilStopped) {
    Played game(Json::array({LeaderAt(5)}));
    PlayerNavigationController& leader = *PlayerNavigationController::Instance(game.world());
    engine::Animator& animator = *leader.playerAnimationController->anim;
    int volleys = 0;
    int token = PlayerNavigationController::OnShootCommand(game.world()).Subscribe([&] { ++volleys; });

    // Releases fall at RELEASE_TIME and one and two loops later, which makes three; the extra 0.1
    // carries the stepping past the last one.
    game.StepSeconds(CrowdAnimation::RELEASE_TIME + 2 * CrowdAnimation::SHOT_LOOP + 0.1f);
    EXPECT_EQ(animator.CurrentStateName(), CrowdAnimation::IDLE);
    EXPECT_EQ(volleys, 3) << "standing";

    game.SetPointer(true);
    game.Step();
    EXPECT_EQ(animator.CurrentStateName(), CrowdAnimation::RUN);
    volleys = 0;
    // A window of two whole loops holds two releases wherever in the loop it begins.
    game.StepSeconds(2 * CrowdAnimation::SHOT_LOOP);
    EXPECT_EQ(volleys, 2) << "running, on the same beat as standing";

    // The pointer is still held, so the silence that follows shows that the stop outranks the
    // input to run.
    leader.playerAnimationController->StopHere();
    volleys = 0;
    game.StepSeconds(3);
    EXPECT_EQ(animator.CurrentStateName(), CrowdAnimation::STOP2);
    EXPECT_EQ(volleys, 0);
    PlayerNavigationController::OnShootCommand(game.world()).Unsubscribe(token);
}
