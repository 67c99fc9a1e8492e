/*
 * Follows a recruit from conversion to membership: the pool shows a figure, which grows for about
 * a second, runs back to the leader, and is then hidden while a real follower takes a formation
 * slot. StepSeconds leaves the leader standing, whereas Hold makes the leader run; the waits
 * bracket the arrival times that follow from speeds of 3 and 7 units per second. A recruit placed
 * straight in the level does not run back but waits for the leader.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <set>
#include <stdexcept>

#include "engine/world/World.h"
#include "game/crowd/FakeMinionController.h"
#include "game/crowd/FakeMinionPool.h"
#include "tests/game/crowd/CrowdScene.h"

using engine::Vector3;

namespace {

constexpr Vector3 FAR_AWAY{-1000, -1000, -1000};

// A hidden figure is a free one, so this counts the figures in use, not the size of the pool.
int ActiveFigures(FakeMinionPool& pool) {
    int active = 0;
    for (auto& figure : pool.fakeMinions) active += figure->gameObject().activeSelf() ? 1 : 0;
    return active;
}

// Play has begun; the leader stands at 20 until the screen is held.
struct RecruitScene : CrowdScene {
    // Passing other options replaces the default as a whole, so the leader then stands at their
    // leaderDistance, 50 unless set.
    explicit RecruitScene(Options options = WithLeaderAt(20)) : CrowdScene(options) { StartPlay(); }
    static Options WithLeaderAt(float distance) {
        Options options;
        options.leaderDistance = distance;
        return options;
    }
    // A conversion 12 units ahead of the leader, one unit to the right.
    void Convert() { pool().GetFakeMinion({1, 1, 32}, 32, 1); }
};

}  // namespace

TEST(Recruit, JoinsAfterGrowingAndRunningBackToAStandingLeader) {
    RecruitScene scene;
    scene.Convert();
    FakeMinionController& figure = *scene.pool().fakeMinions.front();
    EXPECT_TRUE(figure.gameObject().activeSelf());
    EXPECT_NEAR(figure.transform().position().x, 1, 1e-3f) << "placed on the track at once";
    EXPECT_NEAR(figure.transform().position().z, 32, 1e-3f);

    scene.StepSeconds(0.9f);
    EXPECT_FALSE(figure.go) << "still growing";
    scene.StepSeconds(0.2f);
    EXPECT_TRUE(figure.go);
    EXPECT_FLOAT_EQ(figure.transform().localScale().x, 1.5f);

    // 12 units at 3 per second.
    scene.StepSeconds(3.7f);
    // 4.8 s have passed. Growth takes about 1 s and the run 12 / 3 = 4 s, so the figure arrives
    // near 5 s, between this check and the one at 5.2 s.
    EXPECT_EQ(scene.FollowerCount(), 0u);
    EXPECT_NEAR(figure.transform().position().x, 1, 1e-3f) << "it keeps its lateral offset";
    scene.StepSeconds(0.4f);
    ASSERT_EQ(scene.FollowerCount(), 1u);
    EXPECT_FALSE(figure.gameObject().activeSelf()) << "free in the pool again";
    EXPECT_FALSE(figure.go);
    EXPECT_NEAR(scene.Follower(0).transform().position().z, 19, 1e-3f) << "slotted at once";
}

TEST(Recruit, ArrivesSoonerWhenTheLeaderRunsTowardsIt) {
    RecruitScene scene;
    scene.Convert();
    // The leader runs at 7 units per second: 7 closed during the growth, the last 5 at 10 per second.
    scene.Hold(static_cast<int>(1.4f / GameHarness::FRAME));
    // Arrival is due at about 1 + 5 / 10 = 1.5 s, between the 1.4 s held so far and the 1.7 s
    // reached by the next Hold, which continues the same run because the pointer stays held.
    EXPECT_EQ(scene.FollowerCount(), 0u);
    scene.Hold(static_cast<int>(0.3f / GameHarness::FRAME));
    EXPECT_EQ(scene.FollowerCount(), 1u);
}

TEST(Recruit, NoneJoinsAFullFormation) {
    {
        RecruitScene scene;
        scene.formation().maxMinions = 1;
        scene.formation().AddMinion(1, false, FAR_AWAY, 0);
        scene.Convert();
        EXPECT_EQ(ActiveFigures(scene.pool()), 0) << "a full formation sends no figure";
    }
    {
        RecruitScene scene;
        scene.formation().maxMinions = 1;
        scene.Convert();
        EXPECT_EQ(ActiveFigures(scene.pool()), 1);
        scene.formation().AddMinion(1, false, FAR_AWAY, 0);  // full before the figure arrives
        // Outlasts the 5 s of growth and running, so the figure has arrived and found the last
        // place taken.
        scene.StepSeconds(5.5f);
        EXPECT_EQ(scene.FollowerCount(), 1u);
        EXPECT_EQ(ActiveFigures(scene.pool()), 0) << "the figure vanishes all the same";
    }
}

TEST(Recruit, PoolMakesHiddenFiguresAndGrowsOnDemand) {
    CrowdScene::Options options;
    options.maxFakeMinions = 1;
    RecruitScene scene(options);
    FakeMinionPool& pool = scene.pool();
    ASSERT_EQ(pool.fakeMinions.size(), 1u);
    // Refers to the object, not the list entry, so it stays valid when the list grows below.
    FakeMinionController& first = *pool.fakeMinions.front();
    EXPECT_EQ(first.transform().parent(), &pool.transform());
    scene.StepSeconds(1.5f);
    EXPECT_EQ(first.transform().localScale(), Vector3::one()) << "a pooled figure does not grow while hidden";
    EXPECT_FALSE(first.go);

    // Two conversions in one frame take two figures; the second is made on demand.
    pool.GetFakeMinion({0, 0, 40}, 40, -1);
    pool.GetFakeMinion({0, 0, 41}, 41, 1);
    ASSERT_EQ(pool.fakeMinions.size(), 2u);
    EXPECT_EQ(ActiveFigures(pool), 2);
    FakeMinionController& second = *pool.fakeMinions.back();
    EXPECT_EQ(second.transform().parent(), &pool.transform());
    EXPECT_FLOAT_EQ(first.distanceAlongCurve, 40);
    EXPECT_FLOAT_EQ(second.distanceAlongCurve, 41);
    for (FakeMinionController* figure : {&first, &second})
        for (auto& body : figure->skinnedMeshRenderers)
            EXPECT_EQ(body->material(), figure->minionMaterial) << "in the crowd's colour once shown";

    // Once both are back, the pool hands the first one out again and does not shrink.
    scene.StepSeconds(9);
    EXPECT_EQ(ActiveFigures(pool), 0);
    EXPECT_EQ(scene.FollowerCount(), 2u);
    // The first figure finished its earlier growth larger than scale one, so it would come out
    // full-grown if handing it out did not reset it.
    pool.GetFakeMinion({0, 0, 30}, 30, 0);
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_EQ(first.transform().localScale(), Vector3::one()) << "reset before it grows again";
    EXPECT_EQ(pool.fakeMinions.size(), 2u);
}

TEST(Recruit, TemplateWithoutAFigureIsNamedInTheError) {
    CrowdScene scene;
    scene.world().templates().Register(
        "Rock", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            return w.CreateGameObject("Rock", parent);
        });
    engine::GameObject& holder = scene.world().CreateGameObject("Pool");
    // Kept inactive until FakeMinionPrefab is set, because OnCreate runs on activation and builds
    // from that template.
    holder.SetActive(false);
    auto& pool = holder.AddComponent<FakeMinionPool>();
    pool.FakeMinionPrefab = "Rock";
    engine::LogCapture log;
    holder.SetActive(true);  // the failure stays with the pool: logged, and the world goes on
    EXPECT_TRUE(log.Contains("FakeMinionPool.OnCreate of 'Pool' failed: FakeMinionPool: template 'Rock'"));
}

TEST(Recruit, OnePlacedInTheLevelStandsAtItsPlaceUntilTheLeaderReachesIt) {
    RecruitScene scene;
    // Made without the pool's GetFakeMinion, which is what sends a figure running. The three
    // seconds that follow are well past the growth time, so it is not standing still merely
    // because it is growing.
    engine::GameObject& placed = scene.world().Instantiate(CrowdScene::RECRUIT);
    placed.GetComponent<MoveAlongCurveController>()->SetValuesAndMove(30, 1);
    scene.StepSeconds(3);
    EXPECT_TRUE(placed.activeSelf());
    EXPECT_EQ(scene.FollowerCount(), 0u);
    EXPECT_NEAR(placed.transform().position().z, 30, 1e-3f) << "it does not run back";
    EXPECT_NEAR(placed.transform().position().x, 1, 1e-3f);

    // The leader runs at 7 units per second: 10 to go.
    scene.Hold(static_cast<int>(1.3f / GameHarness::FRAME));
    // At 7 units per second the leader covers about 9.1 in 1.3 s and 10.5 in 1.5 s, so it reaches
    // the recruit between the two checks.
    EXPECT_EQ(scene.FollowerCount(), 0u);
    scene.Hold(static_cast<int>(0.2f / GameHarness::FRAME));
    EXPECT_EQ(scene.FollowerCount(), 1u);
    EXPECT_FALSE(placed.activeSelf());
}
