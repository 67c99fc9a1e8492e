/*
 * Keeps the spikes listed from creation to destruction, which is how Dangers finds them, and shows
 * the set for the amount at start and on edit.
 */
#include "game/hazards/SpikesController.h"

#include "game/content/Listed.h"

void SpikesController::OnCreate() {
    Listed<SpikesController>::Join(*this);
}

void SpikesController::OnDestroy() {
    Listed<SpikesController>::Leave(*this);
}

void SpikesController::OnStart() {
    ShowAmount();
}

void SpikesController::OnEdit() {
    ShowAmount();
}

void SpikesController::StoredFields(engine::FieldVisitor& v) {
    v.Field("amount", amount);
}

void SpikesController::ShowAmount() {
    if (amount < 1 || amount > 3) return;
    engine::Ref<engine::GameObject> sets[] = {OneSpike, TwoSpike, ThreeSpike};
    // Index i holds the set for amount i + 1: amount 2 shows sets[1] and hides the others.
    for (int i = 0; i < 3; ++i)
        if (sets[i]) sets[i]->SetActive(i + 1 == amount);
}
