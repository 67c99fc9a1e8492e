/*
 * Boots the game to its start menu and works the mute button through the pointer, following the
 * choice from the audio system into the settings, across a scene load and back again. Taps are
 * aimed at the place where the button's rectangle lands on the screen. The last one goes to the
 * middle of the screen and shows that the start control still answers when the button is not under
 * the pointer.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/world/World.h"
#include "game/content/GameSounds.h"
#include "game/content/MuteButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuController.h"
#include "tests/support/GameHarness.h"

namespace {

// A press and a release at a point of the screen, a frame each.
void Tap(GameHarness& game, engine::Vector2 at) {
    game.world().input().SetPointer(true, at);
    game.Step();
    game.world().input().SetPointer(false, at);
    game.Step();
}

engine::Vector2 CentreOf(engine::World& world, engine::Component& widget) {
    // The widget must have a UIRect on its own object, since the pointer is used unchecked.
    auto* rect = widget.GetComponent<engine::UIRect>();
    return engine::UISystem::ScreenRect(*rect, world.input().screenSize).center();
}

}  // namespace

TEST(Sounds, TheMuteButtonSwitchesTheSoundKeepsTheChoiceApartAndNeverStartsTheLevel) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.Boot();
    auto* mute = game.world().FindFirstActive<MuteButton>();
    ASSERT_TRUE(mute);
    auto* music = game.world().FindFirstActive<GameSounds>()->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(music && music->clip && music->clip->loop);
    EXPECT_TRUE(music->isPlaying()) << "the music plays from the start menu on";

    Tap(game, CentreOf(game.world(), *mute));
    EXPECT_TRUE(game.world().audio().muted());
    EXPECT_EQ(game.world().settings().GetInt(GameSounds::MUTED), 1);
    EXPECT_FALSE(game.Saved().contains(GameSounds::MUTED)) << "the game's store keeps its own keys only";
    EXPECT_FALSE(GameManager::Instance(game.world())->gameBegins) << "the tap went to the switch, not the start control";
    EXPECT_TRUE(game.world().FindFirstActive<MenuController>());

    // A new scene (the next level) keeps the choice.
    game.world().LoadScene("SampleScene");
    game.Step(3);
    EXPECT_TRUE(game.world().audio().muted());
    // The button is looked up afresh, because `mute` points to the one from the scene before the
    // load.
    Tap(game, CentreOf(game.world(), *game.world().FindFirstActive<MuteButton>()));
    EXPECT_FALSE(game.world().audio().muted());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(game.world().settings().GetInt(GameSounds::MUTED, -1), 0);

    Tap(game, {game.world().input().screenSize.x / 2, game.world().input().screenSize.y / 2});
    EXPECT_TRUE(GameManager::Instance(game.world())->gameBegins) << "a tap anywhere else starts";
}
