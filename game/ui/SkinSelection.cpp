/*
 * Shows the buttons of unlocked skins at start and binds each to its own number.
 */
#include "game/ui/SkinSelection.h"

#include "engine/core/GameObject.h"
#include "game/ui/SkinController.h"

void SkinSelection::OnStart() {
    SkinController* skins = SkinController::Instance(world()).Get();
    // Without a controller -1 hides every button, since even skin 0 is above it.
    int unlocked = skins ? skins->GetMaxUnlockedSkin() : -1;
    for (int i = 0; i < static_cast<int>(SkinButtons.size()); ++i) {
        engine::Button* button = SkinButtons[i].Get();
        if (!button) continue;
        button->gameObject().SetActive(i <= unlocked);
        button->onClick.Subscribe([i, &world = world()] {
            // Looked up at the click, as a later controller may have replaced the first.
            if (SkinController* controller = SkinController::Instance(world).Get()) controller->SelectSkin(i);
        });
    }
}
