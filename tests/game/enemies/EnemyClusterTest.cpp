/*
 * Checks how a cluster leads its enemies along the track: the front row moves, each enemy holds a
 * distance behind it, gaps in a column close, and the cluster tracks its rear, its losses and the
 * win. Each test builds its own BattleScene and reads the cluster directly. Deaths are made with
 * Kill and take effect on the cluster at the following step, so a step separates the two. Where no
 * cluster speed is given it is 0, and positions can be compared exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/content/Layers.h"
#include "game/ui/UIController.h"
#include "tests/game/enemies/BattleScene.h"

using Enemies = std::vector<BattleScene::Enemy>;

// The front row is the largest distance, whatever the order of the list: with 38, 40 and 39 it is
// 40, and the enemies trail it by 40 - 38 = 2, 0 and 1.
TEST(EnemyCluster, StartsAtTheFrontmostEnemyAndEveryEnemyKeepsItsRowOffset) {
    BattleScene battle({.enemies = {{38}, {40}, {39, 0.8f}}, .clusterSpeed = 5});
    EXPECT_FLOAT_EQ(battle.cluster().frontRow, 40);
    EXPECT_EQ(battle.cluster().maxEnemies, 3);
    EXPECT_FLOAT_EQ(battle.enemy(0)->deltaDistance, 2);
    EXPECT_FLOAT_EQ(battle.enemy(1)->deltaDistance, 0);
    EXPECT_FLOAT_EQ(battle.enemy(2)->deltaDistance, 1);

    float front = battle.cluster().frontRow;
    // Thirty frames make one second, so speed 5 carries the front 5 units.
    battle.Step(30);
    EXPECT_NEAR(battle.cluster().frontRow, front + 5, 1e-3f);
    // Compared with the current deltaDistance rather than the first values, because the enemies at
    // 38 and 39 have free places ahead in their columns and close up during this second.
    for (size_t i = 0; i < 3; ++i) {
        EnemyController& e = *battle.enemy(i);
        // Enemies that update before the cluster follow the front row of the frame before.
        EXPECT_NEAR(e.distanceAlongCurve, battle.cluster().frontRow - e.deltaDistance,
                    5 * GameHarness::FRAME + 1e-3f);
        EXPECT_NEAR(e.transform().position().z, e.distanceAlongCurve, 1e-3f);
        EXPECT_NEAR(e.transform().position().x, e.xOffset, 1e-3f);
    }
}

TEST(EnemyCluster, RearMarkerIsTheRearmostLivingEnemyLessZOffset) {
    BattleScene battle({.enemies = {{40}, {39}, {30, 2}}});
    EXPECT_FLOAT_EQ(battle.cluster().lastPosition, 30 - battle.cluster().ZOffset);
    battle.Kill(2);  // the body stays behind for a while, but no longer counts
    battle.Step();
    EXPECT_TRUE(battle.enemy(2));
    EXPECT_FLOAT_EQ(battle.cluster().lastPosition, 39 - battle.cluster().ZOffset);
    // With nobody left alive there is no rearmost enemy, and the marker falls back to the length
    // of the track.
    battle.Kill(0);
    battle.Kill(1);
    battle.Step();
    EXPECT_FLOAT_EQ(battle.cluster().lastPosition,
                    battle.cluster().curve->CurveLength() - battle.cluster().ZOffset)
        << "from the end of the track";
}

TEST(EnemyCluster, AColumnClosesUpOneRowAtATime) {
    BattleScene battle({.enemies = {{40}, {39}, {38}}, .clusterSpeed = 5});
    EnemyController& second = *battle.enemy(1);
    EnemyController& third = *battle.enemy(2);
    battle.Kill(0);

    // A quarter of a second catches both enemies in mid-step: the second on its way from 1 to 0,
    // the third from 2 to 1.
    battle.StepSeconds(0.25f);
    EXPECT_TRUE(second.onTheMove);
    EXPECT_GT(second.deltaDistance, 0);
    EXPECT_LT(second.deltaDistance, 1);
    EXPECT_TRUE(third.onTheMove) << "its place ahead emptied as soon as the second moved";
    EXPECT_GT(third.deltaDistance, 1);

    battle.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(second.deltaDistance, 0);
    EXPECT_FLOAT_EQ(third.deltaDistance, 1);
    // Long enough for a further step, had either enemy been free to take one.
    battle.StepSeconds(1);
    EXPECT_FLOAT_EQ(second.deltaDistance, 0) << "the front row does not step";
    EXPECT_FLOAT_EQ(third.deltaDistance, 1) << "the second now holds the place ahead";
    EXPECT_FALSE(third.onTheMove);
}

TEST(EnemyCluster, GapClosingStopsAtTheFrontRowOrBehindAnotherEnemyOfTheColumn) {
    struct Case {
        const char* name;
        Enemies enemies;
        std::vector<float> deltas;  // once everyone has settled
    };
    // A step covers one row but does not pass the front: 40 - 38.5 = 1.5 goes to 0.5 and then to
    // 0. The last two cases enclose the tolerance for a whole row: a delta of about 1.000004 still
    // counts as one row behind and is held, while about 1.00004 does not and steps to the front in
    // two moves.
    const std::vector<Case> cases = {
        {"whole rows stay", {{40}, {39}, {38}}, {0, 1, 2}},
        {"a missing row closes", {{40}, {38}}, {0, 1}},
        {"off the row grid steps to the front", {{40}, {38.5f}}, {0, 0}},
        {"other columns do not block", {{40}, {39, 0.8f}, {38, 0.8f}}, {0, 0, 1}},
        {"nearly the same column blocks", {{40, 0.8f}, {39, 0.8f + 1e-7f}}, {0, 1}},
        {"nearly a whole row behind is held", {{40}, {38.999996f}}, {0, 40 - 38.999996f}},
        {"a little more than that is not", {{40}, {38.99996f}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene battle({.enemies = c.enemies, .clusterSpeed = 5});
        // Several times what the longest case needs, since a step takes roughly half a second and
        // no case needs more than two.
        battle.StepSeconds(3);
        for (size_t i = 0; i < c.deltas.size(); ++i)
            EXPECT_FLOAT_EQ(battle.enemy(i)->deltaDistance, c.deltas[i]);
    }
}

TEST(EnemyCluster, PercentCountsTheEnemiesTakenOut) {
    struct Case {
        int killed;
        int percent;
    };
    // With ten enemies each loss is worth 10 percent, so 5 of 10 gives 50. Every case builds a new
    // scene, as the dead cannot be brought back.
    for (const Case& c : std::vector<Case>{{0, 0}, {1, 10}, {5, 50}, {9, 90}, {10, 100}}) {
        SCOPED_TRACE(c.killed);
        Enemies column;
        for (int i = 0; i < 10; ++i) column.push_back({40.0f - i});
        BattleScene battle({.enemies = column});
        for (int i = 0; i < c.killed; ++i) battle.Kill(i);
        EXPECT_EQ(battle.cluster().GetPercent(), 0) << "taken out at the next clean-up";
        battle.Step();
        EXPECT_EQ(battle.cluster().GetPercent(), c.percent);
    }
}

TEST(EnemyCluster, TheWinStartsOnceWhenTheLastEnemyIsGone) {
    BattleScene battle({.enemies = {{40}, {39}}});
    battle.Kill(0);
    battle.Step();
    EXPECT_FALSE(battle.cluster().stop);
    battle.Kill(1);
    battle.Step();
    EXPECT_TRUE(battle.cluster().stop);
    EXPECT_FALSE(battle.leader().move);
    EXPECT_TRUE(battle.leader().IsScheduled(PlayerNavigationController::WIN_LEVEL));

    // By now the scheduled win has run: it opens the panel and stops game time.
    battle.StepSeconds(1);
    EXPECT_EQ(UIController::Instance(battle.world())->OpenPanel(), "win");
    // The cluster keeps running in the frozen world; a second start would leave another run pending.
    battle.Step(10);
    EXPECT_FALSE(battle.leader().IsScheduled(PlayerNavigationController::WIN_LEVEL));
}

// Nothing out of nothing has no percentage of its own; an empty cluster is expected to report 100
// and to stop during the load.
TEST(EnemyCluster, ALevelWithoutEnemiesIsWonAtOnce) {
    BattleScene battle({});
    EXPECT_TRUE(battle.cluster().stop);
    EXPECT_EQ(battle.cluster().GetPercent(), 100);
}
