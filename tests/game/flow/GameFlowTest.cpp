/*
 * Checks the course of a whole game: boot, menu, tutorial, play, win or loss, and the choice of
 * the next level. Boot passes through the boot scene and brings the reporting object along, while
 * LoadGameScene enters the game scene directly. GameManager ends a level, LevelController moves
 * the saved level, and UIController shows the outcome; the tests drive these by hand and read the
 * results from the store, the recorded reports and the log. A level change shows only after a
 * reload, which takes effect in later frames.
 */
#include <gtest/gtest.h>

#include "curve/geometry/Curve3D.h"
#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "game/content/Content.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/MenuController.h"
#include "game/flow/SDKInitializer.h"
#include "game/ui/UIController.h"
#include "tests/support/GameHarness.h"

using engine::ProgressionStatus;

namespace {

// Counted from the assets of a separate game, so that the tests follow the shipped levels instead
// of a fixed number.
int BuiltInLevels() {
    GameHarness game;
    return CountLevels(game.world().assets());
}

}  // namespace

TEST(GameFlow, FreshDeviceBootsIntoLevelOneFrozenInTheMenu) {
    GameHarness game;
    game.Boot();
    auto& world = game.world();
    EXPECT_EQ(world.SceneName(), "SampleScene");
    ASSERT_TRUE(SDKInitializer::Instance(world));
    EXPECT_TRUE(world.Find("SDKInitializer")) << "the boot object survives the scene load";
    EXPECT_EQ(game.social().initCount, 1);
    EXPECT_TRUE(game.progression().initialized);

    ASSERT_TRUE(LevelController::Instance(world));
    EXPECT_EQ(LevelController::Instance(world)->level, 1);
    EXPECT_EQ(LevelController::Instance(world)->MaxLevel, BuiltInLevels());
    ASSERT_TRUE(LevelController::Instance(world)->LevelObject());
    EXPECT_EQ(LevelController::Instance(world)->LevelObject()->name, "Level1");
    EXPECT_TRUE(world.FindFirstActive<Marrowby::Quillon::Curve3D>());
    // Time stands still until the start control is used, although the level is already built.
    EXPECT_FLOAT_EQ(world.time().timeScale, 0);
    // The level's start is reported while the menu is still up, not when play begins.
    ASSERT_EQ(game.progression().calls.size(), 1u);
    EXPECT_EQ(game.progression().calls[0].status, ProgressionStatus::Start);
    EXPECT_EQ(game.progression().calls[0].label, "1");

    EXPECT_TRUE(GameManager::Instance(world)->CanShowTutorial());
    // Only schedules the tutorial. Time is stopped here, so it stays pending.
    GameManager::Instance(world)->ShowTutorialTimer();
    EXPECT_TRUE(GameManager::Instance(world)->IsScheduled("ShowTutorial"));
}

TEST(GameFlow, StartControlUnfreezesAndShowsTheJoystick) {
    GameHarness game;
    game.Boot();
    auto* menu = game.world().FindFirstActive<MenuController>();
    ASSERT_TRUE(menu);
    // The joystick is not active in the menu, so the check after the tap shows that the tap itself
    // brings it up.
    EXPECT_FALSE(game.world().FindFirstActive<engine::Joystick>());
    menu->TapDownStartPlay();
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 1);
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_TRUE(game.world().FindFirstActive<engine::Joystick>());
    EXPECT_TRUE(GameManager::Instance(game.world())->gameBegins);
}

TEST(GameFlow, TutorialFreezesOnceAndIsRememberedOnTheDevice) {
    GameHarness game;
    game.Boot();
    auto* gm = GameManager::Instance(game.world()).Get();
    game.world().FindFirstActive<MenuController>()->TapDownStartPlay();
    gm->ShowTutorialTimer();
    // The tutorial is due after about a second of game time: nothing shows at 0.5 seconds, and the
    // panel is open at 1.1.
    game.StepSeconds(0.5f);
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "");
    game.StepSeconds(0.6f);
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "tutorial");
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0);
    EXPECT_FALSE(gm->CanShowTutorial());
    // Saved as soon as the tutorial is shown, before it is closed, so that it counts as seen from
    // then on.
    EXPECT_EQ(game.SavedInt(GameManager::TUTORIAL), 1);
    EXPECT_FALSE(gm->IsScheduled("ShowTutorial"));

    UIController::Instance(game.world())->HideTutorial();
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 1);
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "");
}

TEST(GameFlow, SeenTutorialIsNeverScheduledAgain) {
    GameHarness game({{"tutorial", 1}});
    game.Boot();
    EXPECT_FALSE(GameManager::Instance(game.world())->CanShowTutorial());
    // The request is ignored because the stored value marks the tutorial as seen; the caller does
    // not have to check first.
    GameManager::Instance(game.world())->ShowTutorialTimer();
    EXPECT_FALSE(GameManager::Instance(game.world())->IsScheduled("ShowTutorial"));
    UIController::Instance(game.world())->HideTutorial();  // harmless
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "");
}

TEST(GameFlow, WinningEndsOnceAdvancesTheLevelAndFreezes) {
    GameHarness game({{"currentLevel", 2}});
    game.Boot();
    game.world().FindFirstActive<MenuController>()->TapDownStartPlay();
    auto* gm = GameManager::Instance(game.world()).Get();
    // The first result stands. Had the second win counted, the saved level would have passed 3 and
    // more than two reports would have been made.
    gm->WinGame();
    gm->LoseGame();
    gm->WinGame();
    EXPECT_TRUE(gm->gameStopped);
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0);
    EXPECT_FALSE(game.world().FindFirstActive<engine::Joystick>());
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "win");
    EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), 3);
    ASSERT_EQ(game.progression().calls.size(), 2u);
    EXPECT_EQ(game.progression().calls[1].status, ProgressionStatus::Complete);
    // The report names the level that was played, 2, although the saved level has already moved on
    // to 3.
    EXPECT_EQ(game.progression().calls[1].label, "2");
}

TEST(GameFlow, LosingKeepsTheLevel) {
    GameHarness game({{"currentLevel", 2}});
    game.Boot();
    GameManager::Instance(game.world())->LoseGame();
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "lose");
    EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), 2) << "kept as it was";
    EXPECT_EQ(game.progression().calls.back().status, ProgressionStatus::Fail);
}

TEST(GameFlow, WithoutTheBootObjectNothingIsReported) {
    GameHarness game;
    game.LoadGameScene();
    EXPECT_FALSE(SDKInitializer::Instance(game.world()));
    ASSERT_TRUE(LevelController::Instance(game.world())->LevelObject());
    GameManager::Instance(game.world())->WinGame();
    EXPECT_TRUE(game.progression().calls.empty());
    // Progress does not depend on reporting: the win still moves a fresh device from level 1 to 2.
    EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), 2);
}

TEST(GameFlow, ReloadBuildsTheStoredLevelInANewScene) {
    GameHarness game;
    game.Boot();
    // Kept only to compare addresses. The object goes with the old scene and must not be used
    // after the reload.
    auto* first = GameManager::Instance(game.world()).Get();
    // With true the new level is stored and the scene reloaded; other tests pass false to change
    // the store alone.
    LevelController::Instance(game.world())->NextLevel(true);
    game.Step(2);
    EXPECT_NE(GameManager::Instance(game.world()).Get(), first);
    EXPECT_EQ(LevelController::Instance(game.world())->level, 2);
    EXPECT_EQ(LevelController::Instance(game.world())->LevelObject()->name, "Level2");
    EXPECT_EQ(game.world().FindAll<LevelController>(true).size(), 1u);
    // The object that survived the load stays the only one of its kind; reloading the game scene
    // does not add a second.
    EXPECT_EQ(game.world().FindAll<SDKInitializer>(true).size(), 1u);
}

TEST(GameFlow, LastLevelInOrderStartsTheRandomDraw) {
    const int max = BuiltInLevels();
    // Draws go from 3 to max - 1, so at least four levels are needed for the range to hold one.
    ASSERT_GE(max, 4);
    GameHarness game({{"currentLevel", max}});
    // A fixed seed makes the forty draws the same on every run.
    game.world().random().Seed(7);
    game.LoadGameScene();
    auto* levels = LevelController::Instance(game.world()).Get();
    for (int win = 0; win < 40; ++win) {
        // The first call runs off the end of the ordered levels and turns random mode on, and the
        // later ones draw again. As nothing is reloaded, the pointer taken above stays valid
        // throughout.
        levels->NextLevel(false);
        EXPECT_EQ(game.SavedInt(LevelController::RANDOM_LEVEL), 1);
        int next = game.SavedInt(LevelController::CURRENT_LEVEL);
        EXPECT_GE(next, 3);
        EXPECT_LE(next, max - 1);
    }
}

TEST(GameFlow, PreviousLevelClampsAndLeavesRandomModeOn) {
    const int max = BuiltInLevels();
    GameHarness game({{"currentLevel", 1}});
    game.LoadGameScene();
    auto* levels = LevelController::Instance(game.world()).Get();
    levels->PreviousLevel(false);
    EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), 1);

    // The store is changed under a running level 1. That the result is max - 1 shows that
    // PreviousLevel counts from the stored level and not from the one being played.
    game.world().store().SetInt(LevelController::CURRENT_LEVEL, max);
    game.world().store().SetInt(LevelController::RANDOM_LEVEL, 1);
    levels->PreviousLevel(false);
    EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), max - 1);
    EXPECT_EQ(game.SavedInt(LevelController::RANDOM_LEVEL), 1);
    for (int i = 0; i < 20; ++i) {
        levels->NextLevel(false);
        EXPECT_LE(game.SavedInt(LevelController::CURRENT_LEVEL), max - 1) << "drawn, never the last level";
    }
}

TEST(GameFlow, OnlyJellySkinOneTurnsTheJellyLookOn) {
    // The value 2 is there to show that the setting is compared with 1, not merely tested for
    // being non-zero.
    for (auto [stored, jelly] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}}) {
        GameHarness game({{"jellySkin", stored}});
        game.LoadGameScene();
        EXPECT_EQ(LevelController::Instance(game.world())->GetJelly(), jelly) << stored;
    }
}

TEST(GameFlow, GameTimeIgnoresTheMenuAndTruncates) {
    GameHarness game({{"tutorial", 1}});  // no tutorial freezing the time
    game.Boot();
    game.StepSeconds(5);  // frozen in the menu
    EXPECT_EQ(GameManager::Instance(game.world())->GetTime(), 0);
    game.world().FindFirstActive<MenuController>()->TapDownStartPlay();
    // 12.9 seconds are reported as 12; rounding to the nearest second would give 13.
    game.StepSeconds(12.9f);
    EXPECT_EQ(GameManager::Instance(game.world())->GetTime(), 12);
}

TEST(GameFlow, ArrowModeNotificationsReachEverySubscriberInOrder) {
    GameHarness game;
    game.LoadGameScene();
    // Records the calls of both subscribers in one list, so that their order relative to each
    // other can be checked too.
    std::vector<std::string> seen;
    int a = GameManager::OnSetGreenArrows(game.world()).Subscribe([&](bool v) {
        seen.push_back(v ? "green on" : "green off");
    });
    int b = GameManager::OnSetSuperArrows(game.world()).Subscribe([&](bool v) {
        seen.push_back(v ? "super on" : "super off");
    });
    GameManager::Instance(game.world())->SetSuperArrows(true);
    GameManager::Instance(game.world())->SetGreenArrows(false);
    GameManager::Instance(game.world())->SetPowerArrows(true);  // no subscriber: nothing
    // The callbacks write to a local list that is destroyed before the game, so they are removed
    // while it still exists.
    GameManager::OnSetGreenArrows(game.world()).Unsubscribe(a);
    GameManager::OnSetSuperArrows(game.world()).Unsubscribe(b);
    EXPECT_EQ(seen, (std::vector<std::string>{"super on", "green off"}));
}

TEST(GameFlow, AStoredLevelThatNoAssetHasStartsTheNearestLevelWithAWarning) {
    // With levels 1 and 2 present, a stored number is held to that range: 999 and 3 play level 2,
    // while 0 and -3 play level 1.
    const std::pair<int, int> cases[] = {{999, 2}, {3, 2}, {0, 1}, {-3, 1}};
    for (auto [stored, played] : cases) {
        GameHarness game({{LevelController::CURRENT_LEVEL, stored}});
        game.WriteLevel(1, StraightLevel(100));
        game.WriteLevel(2, StraightLevel(120));
        engine::LogCapture log;
        game.LoadGameScene();
        EXPECT_EQ(LevelController::Instance(game.world())->level, played) << stored;
        EXPECT_TRUE(LevelController::Instance(game.world())->LevelObject()) << stored;
        EXPECT_TRUE(log.Contains("stored \"currentLevel\" is " + std::to_string(stored) +
                                 ", outside 1 to 2: playing level " + std::to_string(played)))
            << stored;
        // The store keeps what it held until play moves it; a win moves on from the level played.
        game.world().store().Save();
        EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), stored) << stored;
        // Stored values of 0 and -3 tell the two ways of counting apart: one more than the stored
        // number would give 1 or -2, but the level played is 1, so 2 is expected. Level 2 is left
        // out because it is the last one and has no successor in order.
        if (played == 1) {
            LevelController::Instance(game.world())->NextLevel(false);
            EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), 2) << stored;
        }
    }
}

TEST(GameFlow, BadLevelAssetsYieldNoLevelWithOneErrorLine) {
    struct Case {
        const char* name;
        int level;
        const char* text;
        const char* error;
    };
    // Where the position is checked, column 80 is the first character of 1e999, counted from 1.
    // The expected texts are fragments, so a row may give only the beginning of the message.
    const Case cases[] = {
        {"no track", 2, R"({"objects": [{"template": "FinishPoint"}]})",
         "Level2.json: no object has a Curve3D component (a level needs a track)"},
        {"no objects", 2, R"({"objects": []})", "Level2.json: no object has a Curve3D component"},
        {"number beyond a double", 2,
         R"({"objects": [{"template": "Track", "components": {"Curve3D": {"vertexDensity": 1e999}}}]})",
         "Level2.json: not valid JSON (line 1, column 80, at objects[0] "
         "(Track).components.Curve3D.vertexDensity): "
         "number overflow parsing '1e999'"},
        {"malformed", 1, "{\"objects\": [", "Level1.json: not valid JSON"},
        {"unknown field", 1, R"({"objects": [{"template": "Track"}, {"template": "FinishPoint", "hp": 2}]})",
         "Level1.json: objects[1] (FinishPoint): unknown field 'hp'"},
    };
    for (const Case& c : cases) {
        GameHarness game({{"currentLevel", c.level}});
        // A good level 1 comes first. The bad text then either replaces it or is added as level 2,
        // so in the latter case a playable level exists and still must not be used in place of the
        // broken one.
        game.WriteLevel(1, StraightLevel(100));
        game.WriteLevelText(c.level, c.text);
        engine::LogCapture log;
        game.LoadGameScene();
        EXPECT_FALSE(LevelController::Instance(game.world())->LevelObject()) << c.name;
        EXPECT_FALSE(game.world().FindFirstActive<Marrowby::Quillon::Curve3D>()) << c.name;
        int errors = 0;
        // Adds 1 for each entry at error level, so a failure that is reported twice on its way up
        // is caught as well as one that is not reported.
        for (auto& e : log.Entries()) errors += e.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 1) << c.name;
        EXPECT_TRUE(log.Contains(c.error)) << c.name;
        GameManager::Instance(game.world())->LoseGame();  // the rest of the game still works
        EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "lose");
    }
}
