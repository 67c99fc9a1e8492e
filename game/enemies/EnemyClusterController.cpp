/*
 * Runs the enemy crowd from one list of enemies, collected at the start and shrunk as they fall.
 * Each update moves the front row on, measures the rear, drops fallen enemies, tests for the win
 * and then lets enemies step forward. The clean-up comes before the win test, so the win starts in
 * the same update that removes the last enemy, and before the gap search, so removed enemies no
 * longer hold a place.
 */
#include "game/enemies/EnemyClusterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/world/World.h"
#include "game/enemies/EnemyController.h"
#include "game/player/PlayerNavigationController.h"

engine::Ref<EnemyClusterController>& EnemyClusterController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<EnemyClusterController>>();
}

void EnemyClusterController::OnCreate() {
    Instance(world()) = this;
}

void EnemyClusterController::StoredFields(engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("moveForwardTransitionTime", moveForwardTransitionTime);
    v.Field("ZOffset", ZOffset);
}

void EnemyClusterController::OnStart() {
    enemies.clear();
    for (EnemyController* enemy : world().FindAll<EnemyController>()) enemies.emplace_back(enemy);
    maxEnemies = static_cast<int>(enemies.size());
    readyToDelete.clear();
    // The front row starts at the furthest enemy: distances 38 and 40 give 40. It never starts
    // below the value it already has.
    for (auto& enemy : enemies) frontRow = std::max(frontRow, enemy->distanceAlongCurve);
}

void EnemyClusterController::OnUpdate() {
    frontRow += world().time().deltaTime * speed;
    if (firstPositionMoveAlongCurveController)
        firstPositionMoveAlongCurveController->SetValuesAndMove(frontRow, 0);
    ScanRear();
    CleanUp();
    // The flag makes this happen once, although the list stays empty in later updates.
    if (enemies.empty() && !stop) {
        stop = true;
        if (PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get())
            leader->WinLevelTimer();
    }
    CloseGaps();
}

void EnemyClusterController::ScanRear() {
    if (!curve) {
        curve = world().FindFirstActive<Marrowby::Quillon::Curve3D>();
        if (curve) curve->RequestMeshUpdate();
    }
    // Without a track there is no end to stand at: the rear is out of reach.
    float rear = curve ? curve->CurveLength() : std::numeric_limits<float>::infinity();
    // Starting from the track's length keeps the rear on the track when nobody is alive: with
    // length 100 and ZOffset 1 the marker goes to 99, and with a living enemy at 60 to 59.
    for (auto& enemy : enemies)
        if (enemy && enemy->HP > 0) rear = std::min(rear, enemy->distanceAlongCurve);
    lastPosition = rear - ZOffset;
    if (moveAlongCurveController) moveAlongCurveController->SetValuesAndMove(lastPosition, 0);
}

void EnemyClusterController::CleanUp() {
    for (auto& enemy : enemies)
        if (!enemy) readyToDelete.push_back(enemy);
    // An enemy leaves the list when it was queued or its reference has become empty.
    std::erase_if(enemies, [this](const engine::Ref<EnemyController>& enemy) {
        return std::find(readyToDelete.begin(), readyToDelete.end(), enemy) != readyToDelete.end();
    });
    readyToDelete.clear();
}

void EnemyClusterController::CloseGaps() {
    // The places taken, by row, so that the search for the place ahead of an enemy reads one row. No
    // enemy moves while they are searched: a step forward starts a tween that moves it later.
    places_.clear();
    // A NaN row would break the ordering that the sort and the binary search rely on.
    for (auto& enemy : enemies)
        if (EnemyController* e = enemy.Get(); e && !std::isnan(e->deltaDistance))
            places_.push_back({e->deltaDistance, e->xOffset});
    std::sort(places_.begin(), places_.end(),
              [](const Place& a, const Place& b) { return a.delta < b.delta; });
    for (auto& enemy : enemies) {
        EnemyController* e = enemy.Get();
        if (!e || e->deltaDistance <= 0) continue;
        float ahead = e->deltaDistance - 1;
        // Wider than any distance that Approximately takes for the same.
        float window = 2 * std::max(engine::Mathf::EPSILON, 1e-6f * std::fabs(ahead));
        // An enemy at row 3 looks for row 2 in its own column, starting just below 2. If row 1 of
        // a column empties, row 2 steps now, but row 3 still finds row 2 taken and waits for a
        // later update.
        auto place = std::lower_bound(places_.begin(), places_.end(), ahead - window,
                                      [](const Place& p, float delta) { return p.delta < delta; });
        bool placeAheadTaken = false;
        for (; place != places_.end() && place->delta <= ahead + window && !placeAheadTaken; ++place)
            placeAheadTaken = engine::Mathf::Approximately(place->delta, ahead) &&
                              engine::Mathf::Approximately(place->x, e->xOffset);
        if (!placeAheadTaken) e->ReduceDelta();
    }
}

// Erasing here would invalidate a loop running over the list; queueing the same enemy twice does
// no harm.
void EnemyClusterController::DeleteEnemy(EnemyController* _enemyController) {
    readyToDelete.emplace_back(_enemyController);
}

int EnemyClusterController::GetPercent() const {
    // A level without enemies has nothing left to defeat.
    if (maxEnemies <= 0) return 100;
    // The division drops the fraction of the share left, so the result rounds up: 1 of 3 left
    // gives 100 - 33 = 67.
    return 100 - static_cast<int>(enemies.size()) * 100 / maxEnemies;
}

void EnemyClusterController::UpdateEnemiesPosition() {
    for (auto& enemy : enemies)
        if (enemy) enemy->UpdatePosition();
}

// Columns must match exactly here, and unlike in CloseGaps the place ahead is not checked.
void EnemyClusterController::GetEnemiesInRow(EnemyController* _enemyController) {
    if (!_enemyController) return;
    for (auto& enemy : enemies)
        if (enemy && enemy->xOffset == _enemyController->xOffset &&
            enemy->deltaDistance < _enemyController->deltaDistance)
            enemy->ReduceDelta();
}
