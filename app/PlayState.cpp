#include "app/PlayState.h"

#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/UIController.h"

PlayState ReadPlayState(const engine::World& world) {
    PlayState state;
    state.scene = world.SceneName();
    state.seconds = world.time().timeSinceLevelLoad;
    if (auto* levels = LevelController::Instance.Get()) state.level = levels->level;
    if (auto* game = GameManager::Instance.Get()) state.playing = game->gameBegins && !game->gameStopped;
    if (auto* ui = UIController::Instance.Get()) state.panel = ui->OpenPanel();
    if (auto* leader = PlayerNavigationController::Instance.Get())
        state.leaderDistance = leader->GetDistanceAlongCurve();
    if (auto* formation = ArchersFormationController::Instance.Get())
        state.followers = static_cast<int>(formation->Minions.size());
    if (auto* cluster = EnemyClusterController::Instance.Get()) {
        state.enemiesLeft = static_cast<int>(cluster->enemies.size());
        state.enemiesTotal = cluster->maxEnemies;
    }
    return state;
}
