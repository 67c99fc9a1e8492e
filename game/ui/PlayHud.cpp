/*
 * Refreshes the head count, level number, progress bar and bonus caption from the controllers each
 * frame. The four parts are independent: each is skipped when its widget is not set, and each
 * copes with a controller that is absent. Nothing is passed back to the game, so the HUD only
 * reads. The finish point is the one thing remembered between frames.
 */
#include "game/ui/PlayHud.h"

#include <algorithm>
#include <string>

#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/MinionMovementController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/player/FinishPointPositionController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/UIController.h"

void PlayHud::OnUpdate() {
    // At the end the HUD keeps what the level ended with (the win already counts the next level).
    if (GameManager* game = GameManager::Instance(world()).Get(); game && game->gameStopped) return;
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
    if (crowdCount) {
        ArchersFormationController* formation = ArchersFormationController::Instance(world()).Get();
        bool shown = leader && leader->isActiveAndEnabled();
        crowdCount->SetEnabled(shown);
        if (shown) {
            engine::Vector3 sum = leader->transform().position();
            // Starts at 1 because the sum already holds the leader. With the leader at x 0 and
            // minions at 1 and 2 the text is "3" and the label stands at x 1. Empty entries in
            // Minions are left out of both sum and count, which keeps the average right.
            int archers = 1;
            if (formation)
                for (const auto& minion : formation->Minions)
                    if (minion) {
                        sum = sum + minion->transform().position();
                        ++archers;
                    }
            crowdCount->text = std::to_string(archers);
            crowdCount->transform().SetPosition(sum / static_cast<float>(archers) +
                                                engine::Vector3(0, countHeight, 0));
        }
    }
    if (levelText)
        if (LevelController* levels = LevelController::Instance(world()).Get(); levels && levels->level > 0)
            levelText->text = "LEVEL " + std::to_string(levels->level);
    if (progressFill) {
        // The level comes in after the interface: looked for until found.
        if (!finish_) finish_ = world().FindFirstActive<FinishPointPositionController>();
        float way = finish_ ? finish_->distanceAlongCurve : 0;
        // The way > 0 test avoids a division by zero while no finish is known, leaving the bar
        // empty. At distance 50 of 200 the fill is 0.25, and running beyond the finish holds it at
        // 1.
        progressFill->SetFillAmount(
            leader && way > 0 ? std::clamp(leader->GetDistanceAlongCurve() / way, 0.0f, 1.0f) : 0.0f);
    }
    if (timerCaption)
        if (UIController* ui = UIController::Instance(world()).Get(); ui && ui->timerImage)
            timerCaption->text = ui->timerImage->sprite == ui->DoublePowerArrow ? "DOUBLE POWER"
                                 : ui->timerImage->sprite == ui->SuperArrow     ? "SUPER ARROWS"
                                                                                : "";
}
