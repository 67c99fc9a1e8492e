/*
 * Checks the bonus countdown: its panel, its dial and the notices sent when it runs out. Showing
 * the panel starts a countdown that empties the dial; reaching the end switches the arrow modes
 * off, clears the leader's speed variation and hides the panel. A second start replaces the first,
 * and hiding ends the countdown without those effects. The countdown runs on game time, so the
 * tutorial halts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/TutorialHandAnimation.h"
#include "game/ui/UIController.h"
#include "tests/support/GameHarness.h"

namespace {

// Records the arrow-mode notifications that switch a mode off.
struct ModesOff {
    engine::World& world;
    // The handlers keep a pointer to this object, so it must stay where it was built and must not
    // be copied. The tokens are stored in the order super, green, power, and the destructor relies
    // on that order.
    explicit ModesOff(engine::World& w) : world(w) {
        tokens = {GameManager::OnSetSuperArrows(world).Subscribe([this](bool on) { Note("super", on); }),
                  GameManager::OnSetGreenArrows(world).Subscribe([this](bool on) { Note("green", on); }),
                  GameManager::OnSetPowerArrows(world).Subscribe([this](bool on) { Note("power", on); })};
    }
    // Needs the world to be alive still. The tests declare this recorder after the scene, so it is
    // destroyed first.
    ~ModesOff() {
        GameManager::OnSetSuperArrows(world).Unsubscribe(tokens[0]);
        GameManager::OnSetGreenArrows(world).Unsubscribe(tokens[1]);
        GameManager::OnSetPowerArrows(world).Unsubscribe(tokens[2]);
    }
    void Note(const char* mode, bool on) {
        if (!on) off.push_back(mode);
    }
    std::vector<std::string> off;
    std::vector<int> tokens;
};

// Level 1 in play, the screen untouched so that the crowd stands still.
struct Playing {
    // The saved tutorial value goes in before the scene loads, so the game finds it at startup.
    // Tapping the menu then begins play, and one step lets that take effect.
    explicit Playing(int tutorial) : game({{GameManager::TUTORIAL, tutorial}}) {
        game.LoadGameScene();
        game.world().FindFirstActive<MenuController>()->TapDownStartPlay();
        game.Step();
    }
    UIController& ui() { return *UIController::Instance(game.world()); }
    GameHarness game;
};

}  // namespace

TEST(Countdown, ASecondBonusRestartsItAndOnlyTheLastEndClearsTheModes) {
    Playing play(1);
    ModesOff modes(play.game.world());
    UIController& ui = play.ui();
    // Any value other than 0 will do; it makes the reset at the end visible.
    PlayerNavigationController::Instance(play.game.world())->speedVariation = 2;
    ui.SetTimerPanelSprite(BonusType::ArrowUpgrade);
    ui.ShowTimerPanel(3);
    play.game.StepSeconds(2);
    EXPECT_TRUE(ui.TimerPanel->activeSelf());
    // Two of three seconds are gone, so a third of the dial is left.
    EXPECT_NEAR(ui.timerImage->fillAmount(), 1.0f / 3, 0.1f);

    ui.SetTimerPanelSprite(BonusType::ArrowPowerUp);
    ui.ShowTimerPanel(3);
    EXPECT_EQ(ui.timerImage->sprite, ui.DoublePowerArrow);
    EXPECT_FLOAT_EQ(ui.timerImage->fillAmount(), 1);
    // That is 3.5 s after the first start but only 1.5 s after the second, so half of the new
    // countdown remains.
    play.game.StepSeconds(1.5f);  // past the end of the first countdown
    EXPECT_TRUE(modes.off.empty()) << "the first countdown was stopped without its end";
    EXPECT_TRUE(ui.TimerPanel->activeSelf());
    EXPECT_NEAR(ui.timerImage->fillAmount(), 0.5f, 0.1f);

    // Now 3.2 s after the second start. Each mode must appear exactly once in the list, which
    // rules out a late end from the first countdown.
    play.game.StepSeconds(1.7f);
    EXPECT_EQ(modes.off, (std::vector<std::string>{"super", "green", "power"}));
    EXPECT_EQ(PlayerNavigationController::Instance(play.game.world())->speedVariation, 0);
    EXPECT_FALSE(ui.TimerPanel->activeSelf());
    EXPECT_FLOAT_EQ(ui.timerImage->fillAmount(), 0);
}

TEST(Countdown, OtherBonusesLeaveTheDialAndHidingSkipsTheEnd) {
    Playing play(1);
    ModesOff modes(play.game.world());
    UIController& ui = play.ui();
    std::string before = ui.timerImage->sprite;
    ui.SetTimerPanelSprite(BonusType::ShootForAllies);
    EXPECT_EQ(ui.timerImage->sprite, before);
    ui.ShowTimerPanel(1);
    ui.HideTimerPanel();
    // Longer than the countdown of one second, so an end that was still pending would have shown
    // up by now.
    play.game.StepSeconds(1.5f);
    EXPECT_TRUE(modes.off.empty());
    EXPECT_FALSE(ui.TimerPanel->activeSelf());
    EXPECT_FLOAT_EQ(ui.timerImage->fillAmount(), 0);
}

TEST(Countdown, FreezesUnderTheTutorialWhileTheHandMoves) {
    Playing play(0);
    UIController& ui = play.ui();
    ui.ShowTimerPanel(2);
    play.game.StepSeconds(0.5f);
    GameManager::Instance(play.game.world())->ShowTutorial();
    ASSERT_EQ(ui.OpenPanel(), "tutorial");
    // One frame lets the tutorial take hold before the dial is read as the reference.
    play.game.Step();
    float fill = ui.timerImage->fillAmount();
    auto* hand = ui.TutorialPanel->GetComponentInChildren<TutorialHandAnimation>();
    ASSERT_NE(hand, nullptr);
    engine::Vector3 start = hand->transform().position();
    play.game.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ui.timerImage->fillAmount(), fill);
    EXPECT_GT((hand->transform().position() - start).Magnitude(), 10) << "the hand runs on unscaled time";
    EXPECT_TRUE(ui.TimerPanel->activeSelf());

    ui.HideTutorial();
    EXPECT_EQ(ui.OpenPanel(), "");
    play.game.StepSeconds(0.5f);
    EXPECT_LT(ui.timerImage->fillAmount(), fill) << "the countdown goes on with the game";
}
