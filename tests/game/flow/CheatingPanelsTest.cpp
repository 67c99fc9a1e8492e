/*
 * Checks the debug panel that steps between levels: it exists only when the scenes are registered
 * with debugPanel, and its buttons store another level and reload the scene. The expected levels
 * follow the same rules as LevelController, including the change to random mode after the last
 * level.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/world/World.h"
#include "game/content/Scenes.h"
#include "game/flow/CheatingPanels.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "tests/support/GameHarness.h"

TEST(CheatingPanels, OnlyADebugRunShowsThePanel) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.LoadGameScene();
    EXPECT_EQ(game.world().FindAll<CheatingPanels>(true).size(), 0u);
    // Registering again changes what the next load builds, so the scene has to be loaded once more
    // before the panel appears.
    RegisterScenes(game.world(), {.debugPanel = true});
    game.LoadGameScene();
    EXPECT_NE(game.world().FindFirstActive<CheatingPanels>(), nullptr);
}

TEST(CheatingPanels, StepToThePreviousOrNextLevelInOrderAndInRandomMode) {
    enum class Press { Prev, Next };
    struct Case {
        int stored;
        int random;
        Press press;
        int lowest, highest;  // the level reloaded
        int randomAfter;
    };
    // The repository has ten levels; the draw never gives 1, 2 or the last.
    const Case cases[] = {
        {1, 0, Press::Prev, 1, 1, 0},  {4, 0, Press::Prev, 3, 3, 0}, {4, 0, Press::Next, 5, 5, 0},
        {10, 0, Press::Next, 3, 9, 1}, {5, 1, Press::Next, 3, 9, 1}, {5, 1, Press::Prev, 4, 4, 1},
    };
    for (const Case& c : cases) {
        GameHarness game({{GameManager::TUTORIAL, 1},
                          {LevelController::CURRENT_LEVEL, c.stored},
                          {LevelController::RANDOM_LEVEL, c.random}});
        RegisterScenes(game.world(), {.debugPanel = true});
        game.LoadGameScene();
        // The table above holds only for ten levels, so a changed level set stops the test here.
        ASSERT_EQ(LevelController::Instance(game.world())->MaxLevel, 10);
        auto* panel = game.world().FindFirstActive<CheatingPanels>();
        ASSERT_NE(panel, nullptr);
        std::string label = std::to_string(c.stored) + (c.press == Press::Prev ? " prev" : " next");
        EXPECT_EQ(panel->levelText->text, std::to_string(c.stored)) << label;
        (c.press == Press::Prev ? panel->PrevLevelButton : panel->NextLevelButton)->onClick.Raise();
        game.Step(2);  // the scene reloads with the stored level
        int level = LevelController::Instance(game.world())->level;
        EXPECT_GE(level, c.lowest) << label;
        EXPECT_LE(level, c.highest) << label;
        EXPECT_EQ(game.SavedInt(LevelController::CURRENT_LEVEL), level) << label;
        // Read with a fallback of 0, as stepping in order may leave the random flag unwritten.
        EXPECT_EQ(game.world().store().GetInt(LevelController::RANDOM_LEVEL, 0), c.randomAfter) << label;
        // The panel is looked up anew, because the reload replaced the one whose button was
        // pressed.
        EXPECT_EQ(game.world().FindFirstActive<CheatingPanels>()->levelText->text, std::to_string(level))
            << label;
    }
}
