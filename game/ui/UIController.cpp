#include "game/ui/UIController.h"

#include "engine/core/World.h"
#include "game/flow/LevelController.h"

engine::Ref<UIController> UIController::Instance;

void UIController::OnCreate() { Instance = this; }

void UIController::ShowTutorial() { openPanel_ = "tutorial"; }

void UIController::HideTutorial() {
    world().time().timeScale = 1;
    if (openPanel_ == "tutorial") openPanel_.clear();
}

void UIController::ShowWinPanel() {
    openPanel_ = "win";
    if (LevelController::Instance) LevelController::Instance->NextLevel(false);
}

void UIController::ShowLosePanel() { openPanel_ = "lose"; }

void UIController::SetTimerPanelSprite(BonusType type) {
    if (type == BonusType::ArrowUpgrade || type == BonusType::ArrowPowerUp) timerSprite_ = type;
}

void UIController::ShowTimerPanel(float timer) {
    timerTime_ = timer;
    ++timerShows_;
}
