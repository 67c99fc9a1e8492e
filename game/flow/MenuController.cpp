#include "game/flow/MenuController.h"

#include "engine/core/World.h"
#include "game/flow/GameManager.h"

void MenuController::OnCreate() { world().time().timeScale = 0; }

void MenuController::TapDownStartPlay() {
    world().time().timeScale = 1;
    gameObject().SetActive(false);
    if (Joystick) Joystick->SetActive(true);
    if (GameManager::Instance) GameManager::Instance->gameBegins = true;
}
