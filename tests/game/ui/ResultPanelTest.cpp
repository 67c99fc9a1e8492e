/*
 * Plays the end of a level in a real game scene and checks the result panel, its buttons and what
 * is saved. Each test seeds the store, loads the scene through GameHarness, triggers a win, a loss
 * or a press, then steps frames until the animation should have ended. Controllers are looked up
 * through the world, and again after a reload, because the new scene has its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuController.h"
#include "game/ui/SkinController.h"
#include "game/ui/UIController.h"
#include "tests/support/GameHarness.h"

namespace {

// Gives -1 both when the key was not saved and when it holds another type, so a saved 0 can still
// be told from nothing saved.
float SavedFloat(const GameHarness& game, const std::string& key) {
    auto it = game.Saved().find(key);
    if (it == game.Saved().end()) return -1;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : -1;
}

// Looks at interactable alone, not at whether the button is shown; a null reference counts as not
// pressable.
bool Pressable(const engine::Ref<engine::Button>& button) {
    return button && button->interactable;
}

}  // namespace

TEST(ResultPanel, TheStartControlBeginsPlay) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.LoadGameScene();
    ASSERT_EQ(game.world().time().timeScale, 0);
    engine::Vector2 centre(540, 960);
    // Press and release each get their own frame, so that the game sees the pointer go down and
    // then come up at the same point.
    game.world().input().SetPointer(true, centre);
    game.Step();
    game.world().input().SetPointer(false, centre);
    game.Step();
    EXPECT_EQ(game.world().time().timeScale, 1);
    EXPECT_TRUE(GameManager::Instance(game.world())->gameBegins);
    EXPECT_EQ(game.world().FindFirstActive<MenuController>(), nullptr) << "the menu hides itself";
}

TEST(ResultPanel, TheSkinBarFillsByOneStepAndOffersTheSkinWhenFull) {
    struct Case {
        float stored;
        float fill;
        const char* startText;
        const char* endText;
        bool offersSkin;
        float storedAfter;
    };
    // With a step of 0.25, 0.9 would reach 1.15 and stops at 1.0, and the store keeps 0.9; 0.5
    // reaches 0.75, which is stored.
    const Case cases[] = {
        {0.9f, 1.0f, "90%", "100%", true, 0.9f},
        {0.5f, 0.75f, "50%", "75%", false, 0.75f},
    };
    for (const Case& c : cases) {
        GameHarness game({{GameManager::TUTORIAL, 1}, {UIController::SKIN_PROGRESS, c.stored}});
        game.LoadGameScene();
        UIController& ui = *UIController::Instance(game.world());
        // Set before the win so that the sums in the table do not depend on the step the scene
        // comes with.
        ui.FirstSkinProgressValue = 0.25f;
        GameManager::Instance(game.world())->WinGame();
        std::string label = std::to_string(c.stored);
        EXPECT_EQ(ui.OpenPanel(), "win");
        EXPECT_TRUE(ui.SkinPanel->activeSelf());
        EXPECT_EQ(ui.ProgressImage->sprite,
                  ui.skinSprites[SkinController::Instance(game.world())->currentSkin]);
        EXPECT_EQ(ui.ProgressText->text, c.startText) << label;
        EXPECT_FALSE(Pressable(ui.NextLevelButton) || Pressable(ui.VideoRevenueButton)) << label;

        // 15 frames here and 21 below make 1.2 seconds: the bar has to be still moving after the
        // first wait and finished after the second.
        game.StepSeconds(0.5f);  // the bar runs while the game is frozen
        ASSERT_TRUE(ui.SkinProgressRunning()) << label;
        float fill = ui.ProgressImage->fillAmount();
        EXPECT_GT(fill, c.stored);
        // The cast cuts the fraction off, so a fill of 0.756 reads 75%.
        EXPECT_EQ(ui.ProgressText->text, std::to_string(static_cast<int>(fill * 100)) + "%");

        game.StepSeconds(0.7f);
        EXPECT_FALSE(ui.SkinProgressRunning()) << label;
        EXPECT_FLOAT_EQ(ui.ProgressImage->fillAmount(), c.fill) << label;
        EXPECT_EQ(ui.ProgressText->text, c.endText) << label;
        // Just one of the two ways on is shown: the video button for a full bar, the next-level
        // button otherwise.
        EXPECT_EQ(ui.VideoRevenueButton->gameObject().activeSelf(), c.offersSkin) << label;
        EXPECT_EQ(ui.NextLevelButton->gameObject().activeSelf(), !c.offersSkin) << label;
        EXPECT_NEAR(game.world().store().GetFloat(UIController::SKIN_PROGRESS), c.storedAfter, 1e-6f)
            << label;
        EXPECT_EQ(game.world().store().GetInt(UIController::FIRST_SKIN), c.offersSkin ? 1 : 0) << label;
        // The hidden button is checked as well, since Pressable ignores visibility.
        for (auto* button :
             {&ui.NextLevelButton, &ui.RetryButton, &ui.VideoRevenueButton, &ui.RejectSkinButton})
            EXPECT_TRUE(Pressable(*button)) << label;
    }
}

TEST(ResultPanel, TakingTheSkinWearsTheNextAndResetsTheBar) {
    GameHarness game({{GameManager::TUTORIAL, 1}, {UIController::SKIN_PROGRESS, 0.9f}});
    game.LoadGameScene();
    GameManager::Instance(game.world())->WinGame();
    // 36 frames, the same span in which the test above sees the bar finish.
    game.StepSeconds(1.2f);
    // Raises the click directly, without going through the pointer or the button's interactable
    // flag.
    UIController::Instance(game.world())->VideoRevenueButton->onClick.Raise();
    EXPECT_EQ(game.SavedInt(SkinController::SKIN), 1);
    EXPECT_EQ(SavedFloat(game, UIController::SKIN_PROGRESS), 0);
    game.Step(2);  // the scene reloads
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "");
    EXPECT_EQ(SkinController::Instance(game.world())->currentSkin, 1);
}

TEST(ResultPanel, TheLosePanelOffersARetry) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.LoadGameScene();
    UIController& ui = *UIController::Instance(game.world());
    // Read before the loss, so the target is known independently of anything the animation does.
    engine::Vector3 end = ui.LoseEndPosition->position();
    GameManager::Instance(game.world())->LoseGame();
    EXPECT_EQ(ui.OpenPanel(), "lose");
    // 33 frames, after which the image has to lie within 0.001 of its end position.
    game.StepSeconds(1.1f);
    EXPECT_NEAR((ui.LoseImage->transform().position() - end).Magnitude(), 0, 1e-3f);
    EXPECT_TRUE(Pressable(ui.RetryButton));
    ui.RetryButton->onClick.Raise();
    // From here on ui belongs to the scene that was left, so the checks below fetch the
    // controllers anew.
    game.Step(2);
    EXPECT_EQ(UIController::Instance(game.world())->OpenPanel(), "");
    EXPECT_FALSE(GameManager::Instance(game.world())->gameStopped) << "a new scene";
}
