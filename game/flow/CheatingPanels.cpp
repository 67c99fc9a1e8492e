#include "game/flow/CheatingPanels.h"

#include <string>

#include "game/flow/LevelController.h"

void CheatingPanels::OnStart() {
    LevelController* levels = LevelController::Instance.Get();
    if (levelText) levelText->text = std::to_string(levels ? levels->level : 0);
    if (PrevLevelButton)
        PrevLevelButton->onClick.Subscribe([] {
            if (LevelController* l = LevelController::Instance.Get()) l->PreviousLevel(true);
        });
    if (NextLevelButton)
        NextLevelButton->onClick.Subscribe([] {
            if (LevelController* l = LevelController::Instance.Get()) l->NextLevel(true);
        });
}
