/*
 * Checks a single enemy: its look and size by hit points, damage and death, the step that closes a
 * gap, and the contact that loses the level. Materials are compared by name through Look, using
 * the names that BattleScene gives them. Changes made by UpdateSkin and ReduceHP show at once,
 * whereas steps, deletion and contacts need frames to pass, so those tests advance time and check
 * on both sides of the expected moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/Layers.h"
#include "game/ui/UIController.h"
#include "tests/game/enemies/BattleScene.h"

namespace {

// A renderer that was never given a material yields "none" instead of a null access.
std::string Look(const engine::Ref<engine::BodyRenderer>& renderer) {
    auto material = renderer->material();
    return material ? material->name : "none";
}

}  // namespace

TEST(Enemy, LooksFollowTheHitPoints) {
    struct Case {
        int HP;
        float ExtraScale;
        const char* stickman;  // "authored" where the look is left alone
        const char* jelly;
        float scale;
    };
    // From 2 to 5 hit points the expected scale is 1 + (ExtraScale - 1) * HP / 5, and with 1 it is
    // plainly 1. So HP 3 gives 1.6 for ExtraScale 2, and 1 - 0.5 * 0.6 = 0.7 for 0.5. Outside 1 to
    // 5 neither material nor scale changes.
    const std::vector<Case> cases = {
        {1, 2, "stickman4", "jelly4", 1},       {2, 2, "stickman3", "jelly3", 1.4f},
        {3, 2, "stickman2", "jelly2", 1.6f},    {4, 2, "stickman1", "jelly1", 1.8f},
        {5, 2, "stickman0", "jelly0", 2},       {5, 1.6f, "stickman0", "jelly0", 1.6f},
        {3, 0.5f, "stickman2", "jelly2", 0.7f}, {7, 2, "authored", "authored", 1.3f},
        {0, 2, "authored", "authored", 1.3f},
    };
    BattleScene battle({.enemies = {{40}}});
    EnemyController& enemy = *battle.enemy(0);
    auto authored = std::make_shared<engine::Material>();
    authored->name = "authored";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HP " << c.HP << ", ExtraScale " << c.ExtraScale);
        // Reset before every case, so that a look left alone can be told from one that an earlier
        // case set. The scale 1.3 is a result that no case in the range expects.
        enemy.stickmanSkinnedMeshRenderer->SetMaterial(authored);
        enemy.jellySkinnedMeshRenderer->SetMaterial(authored);
        enemy.transform().SetLocalScale(engine::Vector3::one() * 1.3f);
        enemy.HP = c.HP;
        enemy.ExtraScale = c.ExtraScale;
        enemy.UpdateSkin();
        EXPECT_EQ(Look(enemy.stickmanSkinnedMeshRenderer), c.stickman);
        EXPECT_EQ(Look(enemy.jellySkinnedMeshRenderer), c.jelly);
        engine::Vector3 scale = enemy.transform().localScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-5f);
        EXPECT_NEAR(scale.y, c.scale, 1e-5f);
        EXPECT_NEAR(scale.z, c.scale, 1e-5f);
    }
}

TEST(Enemy, APowerHitShrinksAStrongEnemyAndTheNextHitKillsIt) {
    BattleScene battle({.enemies = {{40, 0, 5}, {39}}, .clusterSpeed = 5});
    EnemyController& enemy = *battle.enemy(0);
    enemy.ExtraScale = 2;
    enemy.UpdateSkin();
    EXPECT_EQ(Look(enemy.stickmanSkinnedMeshRenderer), "stickman0");
    EXPECT_FLOAT_EQ(enemy.transform().localScale().x, 2);

    // 5 - 4 leaves 1 hit point, so the look jumps from the first to the last and the scale returns
    // to 1 without a frame passing.
    enemy.ReduceHP(4);
    EXPECT_EQ(enemy.HP, 1);
    EXPECT_EQ(Look(enemy.stickmanSkinnedMeshRenderer), "stickman4");
    EXPECT_FLOAT_EQ(enemy.transform().localScale().x, 1);

    enemy.ReduceHP(1);
    EXPECT_EQ(Look(enemy.stickmanSkinnedMeshRenderer), "dead");
    EXPECT_EQ(Look(enemy.jellySkinnedMeshRenderer), "jellyDead");
    EXPECT_FALSE(enemy.mainCollider->enabled());
    // The cluster runs at speed 5, so an enemy still following it would be well ahead of this
    // point by the later check.
    float fellAt = enemy.transform().position().z;
    battle.Step();
    EXPECT_EQ(battle.cluster().enemies.size(), 1u) << "out of the cluster at the next clean-up";
    // The two waits enclose the deletion: the body is still there 0.9 seconds and a frame after
    // the kill, and gone 0.2 seconds later. From here the enemy is looked up again, because the
    // reference taken above does not outlive the object.
    battle.StepSeconds(0.9f);
    ASSERT_TRUE(battle.enemy(0)) << "the body stays for deleteTimer";
    EXPECT_FLOAT_EQ(battle.enemy(0)->transform().position().z, fellAt) << "and where it fell";
    battle.StepSeconds(0.2f);
    EXPECT_FALSE(battle.enemy(0));
}

TEST(Enemy, AnEnemyAboveFiveHitPointsKeepsItsAuthoredLook) {
    BattleScene battle({.enemies = {{40, 0, 7}}});
    EnemyController& enemy = *battle.enemy(0);
    EXPECT_EQ(Look(enemy.stickmanSkinnedMeshRenderer), "none");
    // Goes 7, 6, 5: the look first changes on reaching 5, the highest count that has a material.
    enemy.ReduceHP(1);
    EXPECT_EQ(Look(enemy.stickmanSkinnedMeshRenderer), "none");
    enemy.ReduceHP(1);
    EXPECT_EQ(Look(enemy.stickmanSkinnedMeshRenderer), "stickman0");
}

TEST(Enemy, ShowsTheLevelsLook) {
    for (bool jelly : {false, true}) {
        SCOPED_TRACE(jelly ? "jelly" : "stickman");
        BattleScene battle({.enemies = {{40}}, .jelly = jelly});
        EXPECT_EQ(battle.enemy(0)->StickmanSkin->activeSelf(), !jelly);
        EXPECT_EQ(battle.enemy(0)->JellySkin->activeSelf(), jelly);
    }
}

TEST(Enemy, StepsForwardOneRowAtMostAndIgnoresCallsWhileStepping) {
    struct Case {
        float delta;
        float after;
    };
    // One row is taken off and the result stops at 0: 2 gives 1, 1.5 gives 0.5, and 0.4 gives 0
    // rather than -0.6.
    for (const Case& c : std::vector<Case>{{0.4f, 0}, {0, 0}, {2, 1}, {1.5f, 0.5f}}) {
        SCOPED_TRACE(c.delta);
        BattleScene battle({.enemies = {{40}}});
        // This also keeps the front row still, so the final distance can be compared exactly.
        battle.cluster().SetEnabled(false);  // no gap closing of its own
        EnemyController& enemy = *battle.enemy(0);
        enemy.deltaDistance = c.delta;

        enemy.ReduceDelta();
        battle.StepSeconds(0.25f);
        EXPECT_TRUE(enemy.onTheMove) << "blocked for the whole step, even a step from 0 to 0";
        // Falls in the middle of the first step. If it counted, the enemy that started at 2 would
        // not end at 1.
        enemy.ReduceDelta();
        battle.StepSeconds(0.3f);
        EXPECT_FALSE(enemy.onTheMove);
        EXPECT_FLOAT_EQ(enemy.deltaDistance, c.after);
        EXPECT_FLOAT_EQ(enemy.distanceAlongCurve, battle.cluster().frontRow - c.after);
    }
}

TEST(Enemy, MeetingALosingZoneStartsTheLoss) {
    struct Case {
        int layer;
        const char* panel;
    };
    for (const Case& c : std::vector<Case>{{Layers::LOSING_ZONE, "lose"}, {Layers::GATE, ""}}) {
        SCOPED_TRACE(c.layer);
        // From 20 at speed 5 the enemy is at 27.5 after 1.5 seconds, short of the zone, and has
        // passed 30 by the second check. The gate case makes the same run, which shows that the
        // layer decides and not the contact alone.
        BattleScene battle({.enemies = {{20}}, .clusterSpeed = 5});
        battle.AddZone(30, c.layer);
        battle.StepSeconds(1.5f);
        EXPECT_TRUE(battle.leader().move) << "not there yet";
        battle.StepSeconds(2);
        EXPECT_EQ(UIController::Instance(battle.world())->OpenPanel(), c.panel);
    }
}
