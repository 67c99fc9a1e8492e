#pragma once

#include "game/hazards/TrapController.h"

// A blade that drops to its far end and rises again while the trap is active.
class GuillotineController : public TrapController {
public:
    void Activate() override;
    void Deactivate() override;
    void GoForward() override;
    void GoBack() override;
};
