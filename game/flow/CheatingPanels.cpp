/*
 * Writes the level number once at start and wires both buttons to the level controller, passing
 * true so that the scene reloads.
 */
#include "game/flow/CheatingPanels.h"

#include <string>

#include "game/flow/LevelController.h"

void CheatingPanels::OnStart() {
    LevelController* levels = LevelController::Instance(world()).Get();
    if (levelText) levelText->text = std::to_string(levels ? levels->level : 0);
    if (PrevLevelButton)
        PrevLevelButton->onClick.Subscribe([&world = world()] {
            // Looked up at click time, so the controller current at that moment is used.
            if (LevelController* l = LevelController::Instance(world).Get()) l->PreviousLevel(true);
        });
    if (NextLevelButton)
        NextLevelButton->onClick.Subscribe([&world = world()] {
            if (LevelController* l = LevelController::Instance(world).Get()) l->NextLevel(true);
        });
}
