/*
 * Checks which skin the leader and the followers wear, how unlocking and choosing one is saved,
 * and how sound requests are dropped while a source is busy. The tests seed the store with the
 * unlock state, load the game scene and then act on the controllers or press the screen. Changes
 * to the current skin show at once in SkinController and in the saved values, while the jelly look
 * is picked up by the next scene load.
 */
#include <gtest/gtest.h>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/MinionMovementController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/SkinController.h"
#include "game/ui/SkinSelection.h"
#include "game/ui/SoundController.h"
#include "tests/support/GameHarness.h"

namespace {

// A missing transform gives -1, which differs from the 0 of a head that wears nothing.
int Children(engine::Transform* t) {
    return t ? t->childCount() : -1;
}

}  // namespace

// No skin is stored, so the current one has to be index 0.
TEST(Skins, AFreshDeviceWearsTheFirstOnEveryHead) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.LoadGameScene();
    SkinController& skins = *SkinController::Instance(game.world());
    EXPECT_EQ(skins.currentSkin, 0);
    ASSERT_EQ(skins.inUseSkins.size(), 1u);
    EXPECT_EQ(skins.inUseSkins[0]->transform().parent(), skins.headPosition.Get());
    EXPECT_EQ(skins.inUseSkins[0]->name, "Cap");

    auto& formation = *ArchersFormationController::Instance(game.world());
    // The scene may already hold followers, so the count is compared with this one rather than
    // with a fixed number.
    size_t before = formation.Minions.size();
    formation.AddMinion(1, true, {}, 0);
    ASSERT_EQ(formation.Minions.size(), before + 1);
    engine::Transform* head = formation.Minions.back()->GetHeadPosition();
    // An assertion, because GetChild(0) on the next line needs a child to exist.
    ASSERT_EQ(Children(head), 1) << "the newcomer wears the skin too";
    EXPECT_EQ(head->GetChild(0).gameObject().name, "Cap");
    EXPECT_EQ(skins.inUseSkins.size(), 1u) << "copies on followers are not recorded";
}

// Skin 3 is the highest unlocked and 4 is the last, so the first press unlocks and wears 4. The
// second finds nothing further and has to stay on 4 instead of wrapping round to 0.
TEST(Skins, UnlockingTheLastTurnsOnTheJellyLookFromTheNextLevel) {
    GameHarness game({{GameManager::TUTORIAL, 1}, {SkinController::MAX_UNLOCKED_SKIN, 3}});
    game.LoadGameScene();
    SkinController& skins = *SkinController::Instance(game.world());
    int last = static_cast<int>(skins.skins.size()) - 1;
    ASSERT_EQ(last, 4);
    for (int press = 0; press < 2; ++press) {
        skins.NextSkin();
        EXPECT_EQ(skins.currentSkin, last);
        EXPECT_EQ(game.SavedInt(SkinController::SKIN), last);
        EXPECT_EQ(game.SavedInt(SkinController::MAX_UNLOCKED_SKIN), last);
        EXPECT_EQ(game.SavedInt(SkinController::JELLY_SKIN), 1);
        // One frame passes before the children are counted, so that the removal of the old skin
        // has taken effect.
        game.Step();
        EXPECT_EQ(skins.inUseSkins.size(), 1u);
        EXPECT_EQ(Children(skins.headPosition.Get()), 1) << "the old skin is gone";
    }
    EXPECT_FALSE(LevelController::Instance(game.world())->Jelly) << "not in this level";
    // The saved jelly flag is read on this load. The skins reference above belongs to the earlier
    // scene and is not used again.
    game.LoadGameScene();
    EXPECT_TRUE(LevelController::Instance(game.world())->Jelly);
    EXPECT_TRUE(PlayerNavigationController::Instance(game.world())->JellySkin->activeSelf())
        << "the leader shows the jelly look";
    EXPECT_EQ(SkinController::Instance(game.world())->inUseSkins[0]->name, "Halo");
}

TEST(Sounds, ARequestIsDroppedWhileItsSourcePlays) {
    GameHarness game({{GameManager::TUTORIAL, 1}});
    game.LoadGameScene();
    // A cast to a reference throws if the world runs another backend, so the test fails here
    // instead of counting wrongly.
    auto& backend = dynamic_cast<engine::SilentAudioBackend&>(game.world().audio().backend());
    SoundController& sound = *SoundController::Instance(game.world());
    // The counts below are relative to this one, as the scene may have started sounds of its own.
    int voices = backend.VoiceCount();
    sound.PlayArrowSound();
    EXPECT_EQ(backend.VoiceCount(), voices + 1);
    EXPECT_TRUE(sound.ArrowSoundsSource->isPlaying());
    sound.PlayArrowSound();
    EXPECT_EQ(backend.VoiceCount(), voices + 1) << "dropped, not queued or restarted";
    sound.PlayArrowHit();
    EXPECT_EQ(backend.VoiceCount(), voices + 2) << "the hit has its own source";
    // 30 frames let the arrow sound run out, which frees its source for the next request.
    game.StepSeconds(1);
    EXPECT_FALSE(sound.ArrowSoundsSource->isPlaying());
    sound.PlayArrowSound();
    EXPECT_TRUE(sound.ArrowSoundsSource->isPlaying());
}

TEST(Skins, TheMenuOffersEveryUnlockedSkinAndAPressWearsIt) {
    // The stored value is an index and is included: with 2, buttons 0, 1 and 2 show while 3 and 4
    // stay hidden.
    GameHarness game({{GameManager::TUTORIAL, 1}, {SkinController::MAX_UNLOCKED_SKIN, 2}});
    game.LoadGameScene();
    auto* selection = game.world().FindFirstActive<SkinSelection>();
    ASSERT_NE(selection, nullptr);
    // Guards the fixed indices used below.
    ASSERT_EQ(selection->SkinButtons.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(selection->SkinButtons[i]->gameObject().activeSelf(), i <= 2) << i;

    // A real press on the third button, through the screen.
    engine::Vector2 at =
        engine::UISystem::ScreenRect(*selection->SkinButtons[2]->gameObject().GetComponent<engine::UIRect>(),
                                     game.world().input().screenSize)
            .center();
    // The pointer goes down in one frame and up in the next over the same point, which makes a
    // complete click.
    game.world().input().SetPointer(true, at);
    game.Step();
    game.world().input().SetPointer(false, at);
    game.Step();
    EXPECT_EQ(SkinController::Instance(game.world())->currentSkin, 2);
    EXPECT_EQ(game.SavedInt(SkinController::SKIN), 2);
    EXPECT_EQ(SkinController::Instance(game.world())->inUseSkins[0]->name, "TopHat");
    EXPECT_EQ(game.world().time().timeScale, 0) << "choosing a skin does not start the level";
}
