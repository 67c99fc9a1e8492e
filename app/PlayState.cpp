/*
 * Takes a snapshot of the level in play by asking each of the game's controllers for its part. The
 * world is only read, so it can be called between any two frames.
 */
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
    // Each controller may be absent, as in the boot scene; its fields then keep the defaults of
    // PlayState, such as level 0 or no followers.
    if (auto* levels = LevelController::Instance(world).Get()) state.level = levels->level;
    if (auto* game = GameManager::Instance(world).Get())
        state.playing = game->gameBegins && !game->gameStopped;
    if (auto* ui = UIController::Instance(world).Get()) state.panel = ui->OpenPanel();
    if (auto* leader = PlayerNavigationController::Instance(world).Get())
        state.leaderDistance = leader->GetDistanceAlongCurve();
    if (auto* formation = ArchersFormationController::Instance(world).Get())
        state.followers = static_cast<int>(formation->Minions.size());
    if (auto* cluster = EnemyClusterController::Instance(world).Get()) {
        // What is left is the current size of the list, while the total is a number the cluster
        // keeps separately, so it does not shrink along with the list.
        state.enemiesLeft = static_cast<int>(cluster->enemies.size());
        state.enemiesTotal = cluster->maxEnemies;
    }
    return state;
}
