#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "game/archery/ArrowPoolController.h"
#include "game/archery/ArrowShootPool.h"
#include "game/archery/ShootController.h"
#include "game/crowd/FakeMinionPool.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/enemies/EnemyController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/support/GameHarness.h"

// The game scene, running, on a straight track along +z: an enemy cluster and its enemies built from the
// level file as levels build them, a leader, the arrow and hit-effect pools, and a recruit pool with room
// in the formation. Its templates carry only what the fight uses.
class BattleScene : public GameHarness {
public:
    static constexpr const char* ENEMY = "TestEnemy";
    static constexpr const char* CLUSTER = "TestCluster";
    static constexpr const char* LEADER = "TestLeader";
    static constexpr const char* ARROW = "TestArrow";
    static constexpr const char* HIT_EFFECT = "TestHitEffect";
    static constexpr const char* RECRUIT = "TestRecruit";
    static constexpr float HIT_EFFECT_TIME = 5;

    struct Enemy {
        float distance;
        float xOffset = 0;
        int HP = 1;
    };
    struct Options {
        std::vector<Enemy> enemies;
        float clusterSpeed = 0;
        float trackLength = 100;
        int maxArrows = 2;
        int maxShots = 1;
        bool jelly = false;  // the stored jelly look
    };

    explicit BattleScene(const Options& options);

    EnemyClusterController& cluster() { return *cluster_; }
    PlayerNavigationController& leader() { return *leader_; }
    ArrowPoolController& arrows() { return *arrows_; }
    ArrowShootPool& shots() { return *shots_; }
    FakeMinionPool& recruits() { return *recruits_; }
    // In authored order; null once the enemy's object is gone.
    EnemyController* enemy(size_t index) const { return enemies_.at(index).Get(); }

    // A box across the road at that distance, on that layer, that only reports overlaps.
    engine::GameObject& AddZone(float distance, int layer);
    // An archer's bow at `launch` aiming at `aim`, with its aim line; it has drawn its first path.
    ShootController& AddBow(engine::Vector3 launch, engine::Vector3 aim, float shootHeight, float arrowSpeed);

    // Kills the enemy with as many hit points as it has.
    void Kill(size_t index);

private:
    engine::Ref<EnemyClusterController> cluster_;
    engine::Ref<PlayerNavigationController> leader_;
    engine::Ref<ArrowPoolController> arrows_;
    engine::Ref<ArrowShootPool> shots_;
    engine::Ref<FakeMinionPool> recruits_;
    std::vector<engine::Ref<EnemyController>> enemies_;
};

// How many of a pool's objects are in use.
int ActiveCount(const std::vector<engine::Ref<engine::GameObject>>& objects);
