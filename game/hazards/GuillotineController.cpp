/*
 * Runs the base class's swing cycle on the inherited tween handle, starting with the forward move.
 */
#include "game/hazards/GuillotineController.h"

void GuillotineController::Activate() {
    GoForward();
}

void GuillotineController::Deactivate() {
    StopSwing(tween);
}

void GuillotineController::GoForward() {
    SwingForward(tween);
}

void GuillotineController::GoBack() {
    SwingBack(tween);
}
