/*
 * Freezes game time when the menu is created; the start tap unfreezes it, hides the menu and gives
 * the player the joystick.
 */
#include "game/flow/MenuController.h"

#include "engine/input/Joystick.h"
#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerNavigationController.h"

void MenuController::OnCreate() {
    world().time().timeScale = 0;
}

void MenuController::TapDownStartPlay() {
    world().time().timeScale = 1;
    gameObject().SetActive(false);
    if (Joystick) Joystick->SetActive(true);
    // This search has to follow the activation above, since it finds active joysticks only.
    engine::Joystick* control = world().FindFirstActive<engine::Joystick>();
    if (PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get())
        leader->SetJoystickController(control);
    if (GameManager::Instance(world())) GameManager::Instance(world())->gameBegins = true;
}
