/*
 * Checks how ArchersFormationController lays out, caps, arms and stops the followers behind the
 * leader. Every test builds a fresh CrowdScene; the layout tests fill it through AddMinion and
 * read the followers back, with SlotOf and ExpectSlot comparing whole slots. On the straight track
 * the lateral offset is the world x, and the leader's distance minus the slot's y is the world z.
 * AddMinion lays out the whole formation again while RemoveMinion leaves the others alone, so the
 * order of those calls decides which slot a follower holds.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/MinionMovementController.h"
#include "game/player/PlayerAnimationController.h"
#include "tests/game/crowd/CrowdScene.h"

using engine::Vector3;

namespace {

// Off the track on every axis, so a follower still at its spawn point would fail the position
// checks.
constexpr Vector3 FAR_AWAY{-1000, -1000, -1000};

// What a follower was handed: its slot, and the bound inputs read back from its lateral limits.
struct Slot {
    float x;
    // Distance behind the leader: with the leader at 50, a y of 1 means distance 49 along the
    // track.
    float y;
    float left;
    float right;
};

// Turns the stored limits back into the left and right values of the layout, so expected slots can
// be written without knowing maxXOffset.
Slot SlotOf(const MinionMovementController& m) {
    return {m.xOffset, m.yOffset, m.x + m.maxXOffset, m.maxXOffset - m.x2};
}

void ExpectSlot(const MinionMovementController& m, Slot expected, size_t index) {
    Slot s = SlotOf(m);
    EXPECT_FLOAT_EQ(s.x, expected.x) << "follower " << index;
    EXPECT_FLOAT_EQ(s.y, expected.y) << "follower " << index;
    EXPECT_FLOAT_EQ(s.left, expected.left) << "follower " << index;
    EXPECT_FLOAT_EQ(s.right, expected.right) << "follower " << index;
}

}  // namespace

// 25 followers fill the four fixed rows (2 + 3 + 5 + 7 = 17) and put the last 8 in row 4, so both
// layout rules are covered.
TEST(Formation, DefaultLayoutFillsRowsZeroToThreeThenGrowsToTheRight) {
    CrowdScene scene;
    scene.formation().AddMinion(25, false, FAR_AWAY, 0);
    ASSERT_EQ(scene.FollowerCount(), 25u);

    // Rows 0 to 3 hold 2, 3, 5 and 7 followers, 0.75 apart, packing inputs 0.25 apart.
    struct Row {
        int count;
        float y;
        float firstX;
        float firstRight;
    };
    const Row rows[] = {
        {2, 1, -3.0f / 16, 0.25f}, {3, 2, -0.75f, 0.5f}, {5, 3, -1.5f, 1}, {7, 4, -2.25f, 1.5f}};
    size_t index = 0;
    for (const Row& row : rows) {
        for (int i = 0; i < row.count; ++i, ++index) {
            float fi = static_cast<float>(i);
            ExpectSlot(scene.Follower(index),
                       {row.firstX + 0.75f * fi, row.y, 0.25f * fi, row.firstRight - 0.25f * fi}, index);
        }
    }
    ASSERT_EQ(index, 17u);

    // Row 4 starts at the left edge column -3 and runs to column 4; its right inputs count from its
    // middle, since its depth is 0.
    const float rowFourRight[] = {1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 8; ++i, ++index) {
        float fi = static_cast<float>(i);
        // -2.25 is column -3 times 0.75, and the eighth follower reaches -2.25 + 5.25 = 3, which
        // is column 4. The right input is 0.25 times the distance from index 4, so index 7 gets
        // 0.75.
        ExpectSlot(scene.Follower(index), {-2.25f + 0.75f * fi, 5, 0.25f * fi, rowFourRight[i]}, index);
    }

    // Every follower stands in its slot at once, whatever its far-away spawn point was.
    for (size_t i = 0; i < scene.FollowerCount(); ++i) {
        const MinionMovementController& m = scene.Follower(i);
        Vector3 p = m.transform().position();
        EXPECT_NEAR(p.x, m.xOffset, 1e-3f) << "follower " << i;
        EXPECT_NEAR(p.z, 50 - m.yOffset, 1e-3f) << "follower " << i;
        EXPECT_FLOAT_EQ(m.distanceAlongCurve, 50 - m.yOffset);
    }
}

// In both cases the pair stands horizontalSpace apart, but only 0.5 centres it on the leader: at
// 0.75 the middle of -3/16 and 9/16 is 3/16 to the right.
TEST(Formation, FirstRowFlanksTheLeaderByTheHorizontalSpace) {
    struct Case {
        float horizontalSpace;
        float left;
        float right;
    };
    for (const Case& c : {Case{0.5f, -0.25f, 0.25f}, Case{0.75f, -3.0f / 16, 9.0f / 16}}) {
        CrowdScene scene;
        scene.formation().horizontalSpace = c.horizontalSpace;
        scene.formation().AddMinion(2, false, FAR_AWAY, 0);
        EXPECT_FLOAT_EQ(scene.Follower(0).xOffset, c.left) << c.horizontalSpace;
        EXPECT_FLOAT_EQ(scene.Follower(1).xOffset, c.right) << c.horizontalSpace;
    }
}

TEST(Formation, AddingIsCappedByMaxMinionsAndAlwaysRelaysEveryone) {
    struct Case {
        int before;
        int request;
        size_t after;
    };
    // With a cap of 5, 3 + 5 adds only two and 5 + 3 adds none; zero and negative requests neither
    // add nor remove anyone.
    const Case cases[] = {{3, 5, 5}, {5, 3, 5}, {2, 0, 2}, {2, -4, 2}};
    for (const Case& c : cases) {
        CrowdScene scene;
        scene.formation().maxMinions = 5;
        scene.formation().AddMinion(c.before, false, FAR_AWAY, 0);
        // Knocked out of its slot; the next AddMinion must put it back.
        scene.Follower(0).xOffset = 9;
        scene.formation().AddMinion(c.request, false, FAR_AWAY, 0);
        EXPECT_EQ(scene.FollowerCount(), c.after) << c.before << " + " << c.request;
        EXPECT_FLOAT_EQ(scene.Follower(0).xOffset, -3.0f / 16) << c.before << " + " << c.request;
    }
}

TEST(Formation, RemovedFollowerLeavesItsSlotEmptyUntilTheNextAdd) {
    CrowdScene scene;
    scene.formation().AddMinion(3, false, FAR_AWAY, 0);
    MinionMovementController& first = scene.Follower(0);
    MinionMovementController& middle = scene.Follower(1);
    MinionMovementController& last = scene.Follower(2);

    // Afterwards last sits at index 1 of the list yet keeps the slot it got as third follower; the
    // 2 passed to ExpectSlot for it only labels the message.
    scene.formation().RemoveMinion(&middle);
    ASSERT_EQ(scene.FollowerCount(), 2u);
    EXPECT_FALSE(middle.gameObject().IsDestroyed()) << "removing only takes it out of the list";
    ExpectSlot(first, {-3.0f / 16, 1, 0, 0.25f}, 0);
    ExpectSlot(last, {-0.75f, 2, 0, 0.5f}, 2);

    scene.formation().AddMinion(1, false, FAR_AWAY, 0);
    ASSERT_EQ(scene.FollowerCount(), 3u);
    EXPECT_EQ(&scene.Follower(1), &last);
    // The new layout goes by list order: last, now second, moves up into the front row, and the
    // newcomer takes the slot it left.
    ExpectSlot(last, {9.0f / 16, 1, 0.25f, 0}, 1);
    ExpectSlot(scene.Follower(2), {-0.75f, 2, 0, 0.5f}, 2);
}

TEST(Formation, EveryFollowerShootsWithTheLeadersValuesAndARaisedArc) {
    CrowdScene scene;
    // Moves the first row back to 2 without spreading the rows, which stand at 2, 3 and 4. The
    // shot height is 1.5 + 1.5 = 3 in all of them.
    scene.formation().verticalSpace = 2;
    scene.formation().AddMinion(6, false, FAR_AWAY, 0);
    const float expectedY[] = {2, 2, 3, 3, 3, 4};  // rows stay one unit apart
    for (size_t i = 0; i < 6; ++i) {
        const MinionMovementController& m = scene.Follower(i);
        EXPECT_FLOAT_EQ(m.yOffset, expectedY[i]);
        EXPECT_FLOAT_EQ(m.shootController->shootHeight, 1.5f + 0.75f * 2) << "follower " << i;
        EXPECT_FLOAT_EQ(m.shootController->arrowSpeed, 0.6f);
        EXPECT_FLOAT_EQ(m.shootController->shootDelay, 0.25f);
        EXPECT_FLOAT_EQ(m.distanceToTarget, 12);
    }
}

TEST(Formation, NewFollowersShootAtOnceWhetherGateOrRecruit) {
    for (bool recruit : {false, true}) {
        CrowdScene scene;
        // No step is run after this call, so the follower must be armed and in its slot at 50 - 1
        // = 49 when it returns.
        scene.formation().AddMinion(1, recruit, FAR_AWAY, 0);
        const MinionMovementController& m = scene.Follower(0);
        EXPECT_TRUE(m.go);
        EXPECT_TRUE(m.shootController->enabled()) << recruit;
        EXPECT_TRUE(m.TargetPosition->gameObject().activeSelf()) << recruit;
        EXPECT_TRUE(m.lineRenderer->enabled()) << recruit;
        EXPECT_NEAR(m.transform().position().z, 49, 1e-3f) << recruit;
    }
}

TEST(Formation, StopsEveryFollowersAnimation) {
    CrowdScene scene;
    scene.formation().AddMinion(3, false, FAR_AWAY, 0);
    scene.StartPlay();
    scene.formation().StopAllMinionsAnimation();
    scene.Step(3);
    for (size_t i = 0; i < 3; ++i) {
        engine::Animator& anim = *scene.Follower(i).anim;
        // The parameter and the current state are checked apart, since the stop state is entered
        // by a direct Play and not through the parameter.
        EXPECT_EQ(anim.GetInteger(PlayerAnimationController::STATE), PlayerAnimationController::STOPPED);
        EXPECT_EQ(anim.CurrentStateName(), PlayerAnimationController::STOP_STATE);
    }
}

TEST(Formation, CountsAndDepths) {
    CrowdScene scene;
    ArchersFormationController& formation = scene.formation();
    formation.maxMinions = 8;
    EXPECT_EQ(formation.GetMaxMinions(), 8);
    EXPECT_FLOAT_EQ(formation.NormalizeMinions(), 1);
    EXPECT_THROW(formation.GetLastMinion(), std::out_of_range);
    formation.AddMinion(2, false, FAR_AWAY, 0);
    // The free share of the formation: empty gives 1, and 2 of 8 gives (8 - 2) / 8 = 0.75.
    EXPECT_FLOAT_EQ(formation.NormalizeMinions(), 0.75f);
    EXPECT_EQ(formation.GetLastMinion(), &scene.Follower(1));

    // Rows 0 to 3 have a depth; row 4, a fraction and a negative row give 0, which is why row 4 in
    // the layout test counts from its middle.
    const std::pair<float, int> depths[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {2.5f, 0}, {-1, 0}};
    for (auto [row, depth] : depths) EXPECT_EQ(ArchersFormationController::ReturnMaxDepth(row), depth) << row;
}

TEST(Formation, TemplateWithoutAnArcherIsNamedInTheError) {
    CrowdScene scene;
    scene.world().templates().Register(
        "Rock", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            return w.CreateGameObject("Rock", parent);
        });
    // Rock lacks the component the formation looks for, so AddMinion must throw to its caller,
    // naming both the template and the component.
    scene.formation().MinionPrefab = "Rock";
    try {
        scene.formation().AddMinion(1, false, FAR_AWAY, 0);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Rock'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("MinionMovementController"), std::string::npos) << e.what();
    }
}
