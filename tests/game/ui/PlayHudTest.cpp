/*
 * Checks two parts of the play screen in a running level: the arrow that points to the enemies
 * when the volleys keep missing, and the display of crowd size, progress and level. The hint tests
 * need a run in which every shot misses, so they rewrite the built-in level before loading it.
 * They then advance frame by frame until the hint changes or time runs out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/LevelRun.h"
#include "engine/input/Joystick.h"
#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/AimHint.h"
#include "game/ui/PlayHud.h"
#include "tests/support/GameHarness.h"

using Json = nlohmann::ordered_json;

namespace {

// The first built-in level with every enemy moved to the right edge of the road, where a leader that
// never steers and has no followers misses them all; nothing on the road can end the run early.
Json LevelWithTheEnemiesAside() {
    std::ifstream file(std::string(ARCHERS_ASSET_DIR) + "/levels/Level1.json");
    Json level = Json::parse(file);
    for (Json& object : level["objects"]) {
        Json& parts = object["components"];
        // Asking first matters, because indexing a missing key on a mutable JSON object would
        // insert it.
        if (parts.contains("EnemyController")) {
            float x = parts["EnemyController"]["xOffset"];
            // Squeezes the enemies into a narrow band around 4 while keeping their order: an
            // offset of -3 becomes 3.7 and one of 3 becomes 4.3.
            parts["EnemyController"]["xOffset"] = 4 + x * 0.1f;
        }
        if (parts.contains("ArchersFormationController"))
            parts["ArchersFormationController"]["maxMinions"] = 0;
        // Obstacles must not end the run while the test waits for the hint.
        if (parts.contains("PlayerNavigationController"))
            parts["PlayerNavigationController"]["CanPlayerDie"] = false;
    }
    return level;
}

// The order is fixed: write the changed level, load it, start play, then look up the hint in the
// loaded scene. The saved tutorial value keeps the tutorial out of the run.
struct Aside : GameHarness {
    Aside() : GameHarness({{GameManager::TUTORIAL, 1}}) {
        WriteLevel(1, LevelWithTheEnemiesAside());
        LoadGameScene();
        StartForBot(world());
        hint = world().FindAll<AimHint>(true).at(0);
    }
    // Holds and steers by `steer` a frame for up to `seconds`, until the hint is shown as `shown`.
    bool RunUntilHint(bool shown, float seconds, float steer = 0) {
        // The limit is in game time, counted in frames. Running out returns false, so the caller
        // can tell a time-out from the hint changing.
        for (float t = 0; t < seconds; t += FRAME) {
            SetPointer(true);
            // Set after the pointer and before the step, so the frame uses this value for the
            // stick.
            if (auto* stick = world().FindFirstActive<engine::Joystick>()) stick->SetHorizontal(steer);
            Step();
            EXPECT_EQ(world().time().timeScale, 1) << "the hint must not slow the game";
            if (hint->IsShown() == shown) return true;
        }
        return false;
    }
    AimHint* hint = nullptr;
};

}  // namespace

TEST(AimHint, PointsTowardsTheEnemiesAfterSecondsOfMissesAndGoesOnceTheCrowdAims) {
    Aside game;
    ASSERT_FALSE(game.hint->IsShown());
    ASSERT_TRUE(game.RunUntilHint(true, 30)) << "no hint while every volley missed";
    EXPECT_TRUE(GameManager::Instance(game.world())->gameBegins &&
                !GameManager::Instance(game.world())->gameStopped);
    EXPECT_EQ(game.hint->arrow->sprite, game.hint->rightSprite);
    // The volleys have been landing for a while before the hint: not at the first miss.
    EXPECT_GT(game.world().time().timeSinceLevelLoad, game.hint->missSeconds);
    // The stick adds to the sideways position every frame, so 0.2 covers 4 units in about 20
    // frames, far less than the 3 seconds allowed.
    EXPECT_TRUE(game.RunUntilHint(false, 3, 0.2f)) << "steering towards the enemies kept the hint up";
}

TEST(PlayHud, CountsTheCrowdAboveItAndFillsTheWayToTheFinish) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.LoadGameScene();
    StartForBot(game.world());
    auto* hud = game.world().FindFirstActive<PlayHud>();
    ASSERT_NE(hud, nullptr);
    // Starts below any possible fill, so the first reading passes even at 0 and each later one
    // must exceed the one before.
    float fill = -1;
    for (int second = 0; second < 6; ++second) {
        game.SetPointer(true);
        game.StepSeconds(1);
        auto* formation = ArchersFormationController::Instance(game.world()).Get();
        auto* leader = PlayerNavigationController::Instance(game.world()).Get();
        // The leader is not in the list of minions, hence the extra one.
        EXPECT_EQ(hud->crowdCount->text, std::to_string(1 + formation->Minions.size()));
        engine::Vector3 above = hud->crowdCount->transform().position() - leader->transform().position();
        EXPECT_GT(above.y, 2);
        // The sideways limit is loose because the count may sit over the crowd instead of exactly
        // over the leader.
        EXPECT_LT(engine::Vector2(above.x, above.z).Magnitude(), 8) << "the count stays with the crowd";
        EXPECT_GT(hud->progressFill->fillAmount(), fill) << "the bar grows while the crowd runs";
        fill = hud->progressFill->fillAmount();
    }
    // Six seconds are too short to reach the finish, so a full bar here would mean that progress
    // is measured against the wrong length.
    EXPECT_LT(fill, 1);
    EXPECT_EQ(hud->levelText->text,
              "LEVEL " + std::to_string(LevelController::Instance(game.world())->level));
}
