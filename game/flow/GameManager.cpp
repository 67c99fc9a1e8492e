/*
 * Runs the tutorial pause and the end of a level. The tutorial is scheduled while its stored flag
 * is 0; showing it freezes time and saves the flag. WinGame and LoseGame meet in EndGame, which
 * reports the result, hides the joystick, freezes time and opens the matching panel. The instance
 * and the arrow-mode events sit in the world's context, so they can be reached without holding a
 * manager.
 */
#include "game/flow/GameManager.h"

#include "engine/input/Joystick.h"
#include "engine/world/World.h"
#include "game/flow/LevelController.h"
#include "game/flow/SDKInitializer.h"
#include "game/ui/UIController.h"

engine::Ref<GameManager>& GameManager::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<GameManager>>();
}
namespace {

struct ArrowModeEvents {
    engine::Event<bool> green, super, power;
};

}  // namespace

engine::Event<bool>& GameManager::OnSetGreenArrows(engine::World& world) {
    return world.context().Get<ArrowModeEvents>().green;
}

engine::Event<bool>& GameManager::OnSetSuperArrows(engine::World& world) {
    return world.context().Get<ArrowModeEvents>().super;
}

engine::Event<bool>& GameManager::OnSetPowerArrows(engine::World& world) {
    return world.context().Get<ArrowModeEvents>().power;
}

void GameManager::OnCreate() {
    Instance(world()) = this;
}

void GameManager::OnStart() {
    tuto = world().store().GetInt(TUTORIAL, 0);
}

void GameManager::StoredFields(engine::FieldVisitor& v) {
    v.Field("timeBeforeTutorial", timeBeforeTutorial);
    v.Field("TimeBeforeLosePanel", TimeBeforeLosePanel);
    v.Field("TimeBeforeWinPanel", TimeBeforeWinPanel);
}

void GameManager::ShowTutorialTimer() {
    // tuto is 0 until OnStart has read the store, so a call before that would schedule the
    // tutorial even for a player who has already seen it.
    if (tuto == 0) Schedule("ShowTutorial", timeBeforeTutorial, [this] { ShowTutorial(); });
}

void GameManager::ShowTutorial() {
    // ShowTutorial is public and may be called while the timer is pending; cancelling keeps it
    // from opening a second time.
    CancelScheduled("ShowTutorial");
    world().time().timeScale = 0;
    if (UIController* ui = UIController::Instance(world()).Get()) ui->ShowTutorial();
    tuto = 1;
    world().store().SetInt(TUTORIAL, 1);
    world().store().Save();
}

void GameManager::WinGame() {
    EndGame(true);
}

void GameManager::LoseGame() {
    EndGame(false);
}

void GameManager::EndGame(bool won) {
    // Later wins or losses are dropped, so the first result alone is reported and shown.
    if (gameStopped) return;
    if (SDKInitializer* sdk = SDKInitializer::Instance(world()).Get()) {
        int level = LevelController::Instance(world()) ? LevelController::Instance(world())->level : 0;
        EventNames kind = won ? EventNames::Complete : EventNames::Fail;
        sdk->TrackEventNames(kind, level);
        sdk->TrackYandexAppMetrica(kind, level);
    }
    if (auto* joystick = world().FindFirstActive<engine::Joystick>()) joystick->gameObject().SetActive(false);
    world().time().timeScale = 0;
    gameStopped = true;
    if (UIController* ui = UIController::Instance(world()).Get())
        won ? ui->ShowWinPanel() : ui->ShowLosePanel();
}

int GameManager::GetTime() const {
    return static_cast<int>(world().time().timeSinceLevelLoad);
}
