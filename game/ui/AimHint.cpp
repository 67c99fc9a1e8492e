/*
 * Measures how long the volleys have been missing and from that decides whether the arrow shows
 * and which way it points. Each frame sums the living enemies' hit points and lateral offsets; the
 * first sum reveals hits, the second gives the middle to steer for.
 */
#include "game/ui/AimHint.h"

#include <cmath>

#include "engine/world/World.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/enemies/EnemyController.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerNavigationController.h"

void AimHint::OnStart() {
    Show(false);
}

void AimHint::Show(bool shown) {
    if (hint && hint->activeSelf() != shown) hint->SetActive(shown);
}

void AimHint::OnUpdate() {
    GameManager* game = GameManager::Instance(world()).Get();
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
    EnemyClusterController* cluster = EnemyClusterController::Instance(world()).Get();
    int health = 0, alive = 0;
    float columns = 0;
    if (cluster)
        for (const auto& enemy : cluster->enemies)
            if (enemy && enemy->HP > 0) {
                health += enemy->HP;
                columns += enemy->xOffset;
                ++alive;
            }
    bool playing =
        game && game->gameBegins && !game->gameStopped && leader && leader->moveAlongCurveController;
    // A living enemy implies a cluster, so the code below uses cluster without a check of its own.
    if (!playing || alive == 0) {
        missed_ = 0;
        enemyHealth_ = -1;
        Show(false);
        return;
    }
    // Any drop of the total is a hit, so 30 falling to 27 resets the timer. The -1 left from being
    // out of play keeps the first frame from counting as one.
    bool hit = enemyHealth_ >= 0 && health < enemyHealth_;
    enemyHealth_ = health;
    // The leader's volley comes down about distanceToTarget ahead of it.
    bool inReach = leader->GetDistanceAlongCurve() + leader->GetDistanceToTarget() >= cluster->lastPosition;
    missed_ = hit || !inReach ? 0 : missed_ + world().time().deltaTime;
    // Enemies at -1 and 3 have their middle at 1; a leader at 2.5 gives -1.5, so the left sprite
    // shows.
    float gap = columns / static_cast<float>(alive) - leader->moveAlongCurveController->xOffset;
    bool shown = missed_ >= missSeconds && std::abs(gap) > linedUp;
    if (shown && arrow) arrow->sprite = gap < 0 ? leftSprite : rightSprite;
    Show(shown);
}
