/*
 * Plays single shots in a small battle scene and follows them from the bow to the pool they return
 * to. The tests cover damage, flight path, hit effects, recruiting and zones that stop arrows,
 * then how the pools hand out and add objects. A shot hides the bow's aim line, moves a pooled
 * arrow along a copied path and ends with one hit effect, so the tests check the bow, the arrow
 * and the effect pool together. Time moves only when a test steps the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/archery/ArrowController.h"
#include "game/content/Layers.h"
#include "game/crowd/FakeMinionController.h"
#include "game/flow/GameManager.h"
#include "tests/game/enemies/BattleScene.h"

using engine::Vector3;

namespace {

// An enemy 20 units along the track and a bow 10 units behind it whose arc passes through its body.
constexpr float ENEMY_AT = 20;
const Vector3 LAUNCH{0, 1, 10};
// One unit past the enemy's centre, so an arrow that stops at z 20 or less was stopped by the
// enemy and not by the end of its path.
const Vector3 AIM{0, 1, 21};
constexpr float FLIGHT = 0.6f;

// A new pool hands out its arrows in creation order, so index 0 is the first one shot. A wrong
// index throws instead of reading past the end.
ArrowController& ArrowOf(BattleScene& battle, size_t index) {
    return *battle.arrows().arrows.at(index)->GetComponent<ArrowController>();
}

}  // namespace

TEST(Arrow, DamageDependsOnTheArrowMode) {
    struct Case {
        const char* name;
        bool super, power;
        int hpLeft;  // of 5
    };
    // A normal hit takes 1 of the 5 points and a power hit takes 4. When both modes are set, super
    // wins: the arrow shows the super model and takes 1.
    const std::vector<Case> cases = {
        {"normal", false, false, 4},
        {"super", true, false, 4},
        {"power", false, true, 1},
        {"super and power", true, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene battle({.enemies = {{ENEMY_AT, 0, 5}}});
        ShootController& bow = battle.AddBow(LAUNCH, AIM, 1, FLIGHT);
        bow.shootSuperArrows = c.super;
        bow.shootPowerArrows = c.power;
        PlayerNavigationController::OnShootCommand(battle.world()).Raise();
        ArrowController& arrow = ArrowOf(battle, 0);
        EXPECT_TRUE(arrow.gameObject().activeSelf());
        EXPECT_EQ(arrow.superArrowModel->activeSelf(), c.super);
        EXPECT_EQ(arrow.normalArrowModel->activeSelf(), !c.super);
        battle.StepSeconds(FLIGHT + 0.2f);
        EXPECT_EQ(battle.enemy(0)->HP, c.hpLeft);
        EXPECT_FALSE(arrow.gameObject().activeSelf()) << "back in its pool";
        // The arrow will be used again, so a mode left set here would carry over to a later shot.
        EXPECT_FALSE(arrow.superArrow || arrow.powerArrow || arrow.greenArrow);
        EXPECT_TRUE(arrow.normalArrowModel->activeSelf());
        EXPECT_FALSE(arrow.superArrowModel->activeSelf());
    }
}

TEST(Arrow, FliesAlongItsOwnPathFacingItsWay) {
    BattleScene battle({.enemies = {{80}}});  // out of reach, so that the fight goes on
    ShootController& bow = battle.AddBow(LAUNCH, AIM, 1, FLIGHT);
    // A copy taken before the shot, because the bow replaces its own positions once the aim moves.
    std::vector<Vector3> path = bow.travelingPositions;
    bow.Shoot();
    // The archer aims elsewhere from the next frame on; the arrow keeps the path of its shot.
    bow.EndPosition->SetPosition({3, 1, 30});
    ArrowController& arrow = ArrowOf(battle, 0);
    battle.Step(5);
    EXPECT_NE(bow.travelingPositions, path);
    EXPECT_EQ(arrow.travelPositions, path);
    EXPECT_GT(arrow.waypointIndex, 2);
    Vector3 ahead = (path[arrow.waypointIndex] - arrow.transform().position()).Normalized();
    // The dot product of two unit vectors is 1 only when they point the same way, so the arrow
    // faces its next waypoint.
    EXPECT_NEAR(Vector3::Dot(arrow.transform().forward(), ahead), 1, 1e-4f);

    battle.StepSeconds(FLIGHT);
    EXPECT_FALSE(arrow.gameObject().activeSelf()) << "the end of the path clears it";
    ASSERT_EQ(ActiveCount(battle.shots().Shots), 1);
    Vector3 effect = battle.shots().Shots[0]->transform().position();
    EXPECT_LT((effect - path.back()).Magnitude(), 1e-3f) << "the hit effect shows where the flight ended";
}

TEST(Arrow, FirstContactLeavesOneHitEffectAndBringsTheAimLineBack) {
    BattleScene battle({.enemies = {{ENEMY_AT, 0, 5}}});
    ShootController& bow = battle.AddBow(LAUNCH, AIM, 1, FLIGHT);
    PlayerNavigationController::OnShootCommand(battle.world()).Raise();
    EXPECT_FALSE(bow.lineRenderer->enabled()) << "hidden while its arrow flies";
    EXPECT_EQ(ActiveCount(battle.shots().Shots), 0);

    ArrowController& arrow = ArrowOf(battle, 0);
    // The frame limit makes an arrow that never hides fail the checks below instead of hanging the
    // test.
    int frames = 0;
    while (arrow.gameObject().activeSelf() && frames++ < 60) battle.Step();
    EXPECT_EQ(battle.enemy(0)->HP, 4);
    EXPECT_TRUE(bow.lineRenderer->enabled());
    EXPECT_LT(arrow.transform().position().z, AIM.z - 1) << "stopped at the enemy, short of the path's end";
    EXPECT_EQ(ActiveCount(battle.shots().Shots), 1);

    // The interrupted flight would have ended by now: it must not show a second effect.
    battle.StepSeconds(FLIGHT);
    // The first effect is still showing, so a second one would have needed another object and made
    // the pool larger.
    EXPECT_EQ(battle.shots().Shots.size(), 1u);
    EXPECT_EQ(ActiveCount(battle.shots().Shots), 1);
    battle.StepSeconds(BattleScene::HIT_EFFECT_TIME);
    EXPECT_EQ(ActiveCount(battle.shots().Shots), 0) << "an effect switches itself off";
}

TEST(Arrow, AGreenArrowTurnsTheEnemyIntoARecruitWithoutItsDeath) {
    // The second enemy stands 3 units to the side and must keep its single point: the arrow
    // affects only the enemy it meets.
    BattleScene battle({.enemies = {{ENEMY_AT, 0, 5}, {ENEMY_AT, 3}}});
    ShootController& bow = battle.AddBow(LAUNCH, AIM, 1, FLIGHT);
    GameManager::OnSetGreenArrows(battle.world()).Raise(true);
    PlayerNavigationController::OnShootCommand(battle.world()).Raise();
    EXPECT_FALSE(bow.shootGreenArrows) << "one volley only";

    ArrowController& arrow = ArrowOf(battle, 0);
    int frames = 0;
    while (arrow.gameObject().activeSelf() && frames++ < 60) battle.Step();
    ASSERT_FALSE(battle.enemy(0)) << "gone at once, without lying dead for deleteTimer";
    EXPECT_EQ(battle.enemy(1)->HP, 1);
    // The cluster still lists the lost enemy until its own step drops it, hence one more frame
    // before counting.
    battle.Step();
    EXPECT_EQ(battle.cluster().enemies.size(), 1u) << "out of the cluster at its next clean-up";

    ASSERT_EQ(battle.recruits().fakeMinions.size(), 1u);
    FakeMinionController& recruit = *battle.recruits().fakeMinions[0];
    EXPECT_TRUE(recruit.gameObject().activeSelf());
    // The recruit takes over the enemy's place on the track, both the distance and the sideways
    // offset.
    EXPECT_FLOAT_EQ(recruit.distanceAlongCurve, ENEMY_AT);
    EXPECT_FLOAT_EQ(recruit.xOffset, 0);
    EXPECT_EQ(ActiveCount(battle.shots().Shots), 1);
}

TEST(Arrow, AnArrowStopHidesItUntilItsFlightEnds) {
    BattleScene battle({.enemies = {{ENEMY_AT, 0, 5}}});
    // At 14 the zone lies between the bow at 10 and the enemy at 20, so the arrow meets it first.
    battle.AddZone(14, Layers::ARROW_STOP);
    ShootController& bow = battle.AddBow(LAUNCH, AIM, 1, FLIGHT);
    bow.Shoot();
    ArrowController& arrow = ArrowOf(battle, 0);
    int frames = 0;
    while (arrow.gameObject().activeSelf() && frames++ < 60) battle.Step();
    EXPECT_TRUE(arrow.tween->IsActive()) << "the flight goes on unseen";
    EXPECT_EQ(ActiveCount(battle.shots().Shots), 0);
    EXPECT_FALSE(bow.lineRenderer->enabled());

    battle.StepSeconds(FLIGHT);
    EXPECT_EQ(battle.enemy(0)->HP, 5) << "a hidden arrow hits nothing";
    EXPECT_TRUE(bow.lineRenderer->enabled());
    ASSERT_EQ(ActiveCount(battle.shots().Shots), 1);
    // An effect placed where the arrow was stopped would be near 14; this one is near the path's
    // end at 21.
    EXPECT_GT(battle.shots().Shots[0]->transform().position().z, 19) << "at the end of the path";
}

TEST(ArrowPools, GrowByOneWhenEveryObjectIsInUseAndNeverShrink) {
    BattleScene battle({.enemies = {{80}}, .maxArrows = 2, .maxShots = 1});
    ArrowPoolController& pool = battle.arrows();
    ASSERT_EQ(pool.arrows.size(), 2u);
    battle.Step(3);
    EXPECT_EQ(ActiveCount(pool.arrows), 0) << "made hidden";
    EXPECT_EQ(ActiveCount(battle.shots().Shots), 0)
        << "a pooled arrow leaves no effect before its first shot";

    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& arrow = pool.GetArrowToShoot();
        // An arrow counts as taken only while it is active. Without this the pool would hand out
        // the same arrow three times and never grow.
        arrow.SetActive(true);
        taken.push_back(&arrow);
    }
    EXPECT_EQ(pool.arrows.size(), 3u);
    EXPECT_EQ(taken[0], pool.arrows[0].Get());
    EXPECT_EQ(taken[1], pool.arrows[1].Get());
    EXPECT_EQ(taken[2], pool.arrows[2].Get());
    EXPECT_EQ(taken[2]->transform().parent(), &pool.transform());

    taken[1]->SetActive(false);
    EXPECT_EQ(&pool.GetArrowToShoot(), taken[1]) << "the first free one in creation order";
    EXPECT_EQ(pool.arrows.size(), 3u);

    ArrowShootPool& shots = battle.shots();
    // The pool holds one effect, which this call takes; the next finds none free and adds a
    // second.
    shots.GetShot().SetActive(true);
    shots.GetShot().SetActive(true);
    EXPECT_EQ(shots.Shots.size(), 2u);
}

TEST(ArrowPools, AnArrowTemplateThatCannotFlyIsReportedByName) {
    BattleScene battle({});
    engine::LogCapture log;
    // Holding the hooks back lets the template name be set before the pool's hooks run.
    battle.world().Construct([&] {
        auto& pool = battle.world().CreateGameObject("BadPool").AddComponent<ArrowPoolController>();
        pool.ArrowPrefab = BattleScene::HIT_EFFECT;
    });
    EXPECT_TRUE(log.Contains("template 'TestHitEffect' has no ArrowController")) << "no report";
    battle.AddBow(LAUNCH, AIM, 1, FLIGHT).Shoot();
    EXPECT_EQ(ActiveCount(ArrowPoolController::Instance(battle.world())->arrows), 0) << "nothing is shot";
}
