/*
 * Maps the pointer to the animator's state number each frame while the leader's move flag is set
 * and play is on. Whoever calls StopHere must also have that flag cleared, or the next press would
 * overwrite the stopped state.
 */
#include "game/player/PlayerAnimationController.h"

#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerNavigationController.h"

void PlayerAnimationController::DisableAnimator() {
    if (anim) anim->SetEnabled(false);
}

void PlayerAnimationController::StopHere() {
    if (!anim) return;
    anim->SetInteger(STATE, STOPPED);
    anim->Play(STOP_STATE);
}

void PlayerAnimationController::OnUpdate() {
    GameManager* game = GameManager::Instance(world()).Get();
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
    // Once the leader has stopped for good, the crowd keeps the pose it was stopped in.
    if (!game || !leader || !leader->move || game->gameStopped || !game->gameBegins || !anim) return;
    const engine::Input& input = world().input();
    if (input.pointerHeld) anim->SetInteger(STATE, RUNNING);
    // Written second, so a frame that reports both held and released ends up standing.
    if (input.pointerReleased) anim->SetInteger(STATE, STANDING);
}
