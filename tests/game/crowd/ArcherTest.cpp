/*
 * Tests one follower at a time: how it is steered sideways, how it settles into its slot behind
 * the leader, what kills it and which look it wears. The steering tests take an archer straight
 * from the template, hand it slot data and call MoveForward themselves. The others get theirs from
 * the formation, and where time or contacts matter they step the scene. Each case of a table
 * builds a new scene, so nothing carries over from the one before.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/content/Layers.h"
#include "game/crowd/MinionMovementController.h"
#include "tests/game/crowd/CrowdScene.h"

using engine::Vector3;

namespace {

constexpr Vector3 FAR_AWAY{-1000, -1000, -1000};

// Bypasses the formation's AddMinion, so the caller has to supply the slot data before moving the
// archer.
MinionMovementController& NewArcher(CrowdScene& scene) {
    return *scene.world().Instantiate(CrowdScene::ARCHER).GetComponent<MinionMovementController>();
}

float Lateral(const MinionMovementController& m) {
    return m.moveAlongCurveController->xOffset;
}

}  // namespace

TEST(Archer, SteeringPacksARowAgainstEitherEdge) {
    // A row of three with the bound inputs the formation gives row 1, on a track of half-width 2.5.
    struct Case {
        float lastX;
        std::array<float, 3> expected;
    };
    // Each value is lastX plus the slot offset, kept between -2.5 + left and 2.5 - right. With
    // lastX 3 all three are past their right limits and land on 2.5 - 0.5, 2.5 - 0.25 and 2.5 - 0,
    // so they keep their order while closing up. With lastX 0.5 no limit is reached and the full
    // spacing of 0.75 remains.
    const Case cases[] = {
        {3, {2.0f, 2.25f, 2.5f}}, {-3, {-2.5f, -2.25f, -2.0f}}, {0.5f, {-0.25f, 0.5f, 1.25f}}};
    for (const Case& c : cases) {
        CrowdScene scene;
        const float offsets[] = {-0.75f, 0, 0.75f};
        const float left[] = {0, 0.25f, 0.5f};
        const float right[] = {0.5f, 0.25f, 0};
        for (int i = 0; i < 3; ++i) {
            MinionMovementController& m = NewArcher(scene);
            m.maxXOffset = 2.5f;
            // A slot 2 behind a leader at 50 puts the archer at 48, and its aim marker 12 further
            // on at 60.
            m.SetupMovementData(offsets[i], 2, 50, 12, left[i], right[i]);
            scene.leader().lastX = c.lastX;
            m.MoveForward();
            EXPECT_FLOAT_EQ(Lateral(m), c.expected[i]) << "lastX " << c.lastX << ", archer " << i;
            EXPECT_NEAR(m.transform().position().x, c.expected[i], 1e-3f);
            // The aim marker fans out by the slot offset times shootOffset.
            EXPECT_FLOAT_EQ(m.targetMoveAlongCurveController->xOffset, c.expected[i] + offsets[i] * 0.4f);
            EXPECT_FLOAT_EQ(m.targetMoveAlongCurveController->distanceAlongCurve, 48 + 12);
        }
    }
}

TEST(Archer, CrossedLimitsGiveTheLowerOneOnlyBelowIt) {
    // maxXOffset 1 with both inputs 1.5: x = 0.5 lies above x2 = -0.5.
    struct Case {
        float lastX;
        float expected;
    };
    // The left limit is -1 + 1.5 = 0.5 and the right one 1 - 1.5 = -0.5. A value strictly below
    // the left limit gets 0.5, as 0.49 does; 0.5 itself is not below it, exceeds the right limit
    // and so gets -0.5.
    for (const Case& c :
         {Case{-1, 0.5f}, Case{0.49f, 0.5f}, Case{0.5f, -0.5f}, Case{0.7f, -0.5f}, Case{3, -0.5f}}) {
        CrowdScene scene;
        MinionMovementController& m = NewArcher(scene);
        m.maxXOffset = 1;
        m.SetupMovementData(0, 1, 50, 12, 1.5f, 1.5f);
        scene.leader().lastX = c.lastX;
        m.MoveForward();
        EXPECT_FLOAT_EQ(Lateral(m), c.expected) << "lastX " << c.lastX;
    }
}

TEST(Archer, DriftsBackToItsSlotThenFollowsExactly) {
    CrowdScene scene;
    scene.StartPlay();
    scene.formation().AddMinion(1, false, FAR_AWAY, 0);
    MinionMovementController& m = scene.Follower(0);
    // Its slot is at 49; put it 3 units ahead, not yet locked.
    m.follow = false;
    m.distanceAlongCurve = 52;

    // With the leader standing, the archer closes 1 unit per second: 52 becomes 51 after one
    // second, and the 3 units take three. It is thus still unlocked at 2.9 seconds and locked at
    // 3.1.
    scene.StepSeconds(1);
    EXPECT_NEAR(m.distanceAlongCurve, 51, 1e-3f);
    EXPECT_FALSE(m.follow);
    scene.StepSeconds(1.9f);
    EXPECT_FALSE(m.follow);
    scene.StepSeconds(0.2f);
    EXPECT_TRUE(m.follow);

    scene.Hold(20);
    EXPECT_FLOAT_EQ(m.distanceAlongCurve, scene.leader().distanceAlongCurve - 1);
    EXPECT_NEAR(m.transform().position().z, scene.leader().distanceAlongCurve - 1, 1e-3f);
}

TEST(Archer, ReSlottingPutsTheArcherInItsNewSlotWithoutSweepingItPastATrap) {
    // A blade 3 units behind the archer, touching neither its slot nor one 6 units further back.
    struct Case {
        const char* name;
        bool reSlotted;  // else it runs there within one step
        bool dies;
    };
    // Both cases end 6 units further back, beyond the blade. Only the way there differs: a new
    // slot must count as a placement, while a plain move within one step is swept from the old
    // position to the new one and meets the blade halfway.
    for (const Case& c : {Case{"re-slotted", true, false}, Case{"run there", false, true}}) {
        CrowdScene scene;
        scene.StartPlay();
        scene.formation().AddMinion(1, false, FAR_AWAY, 0);
        MinionMovementController& m = scene.Follower(0);
        scene.Step();  // the archer has stood somewhere in a physics step

        engine::GameObject& blade = scene.world().CreateGameObject("Blade");
        blade.SetLayer(Layers::TRAP);
        blade.transform().SetPosition(m.transform().position() - Vector3(0, 0, 3));
        blade.AddComponent<engine::BoxCollider>().SetSize({0.2f, 2, 0.2f});
        const float leader = scene.leader().GetDistanceAlongCurve();
        if (c.reSlotted)
            m.SetupMovementData(m.xOffset, m.yOffset + 6, leader, m.distanceToTarget, 0, 0);
        else
            m.moveAlongCurveController->SetValuesAndMove(leader - m.yOffset - 6, m.xOffset);
        scene.Step();
        EXPECT_EQ(scene.FollowerCount(), c.dies ? 0u : 1u) << c.name;
    }
}

TEST(Archer, DiesOnlyOnTouchingATrap) {
    struct Case {
        int layer;
        bool dies;
    };
    for (const Case& c :
         {Case{Layers::TRAP, true}, Case{Layers::DEFAULT, false}, Case{Layers::GATE, false}}) {
        CrowdScene scene;
        scene.StartPlay();
        // Two archers, so that the count also shows that the untouched one lives on.
        scene.formation().AddMinion(2, false, FAR_AWAY, 0);
        MinionMovementController& m = scene.Follower(0);
        // The Ref turns false once the object is destroyed, which is how the removal is observed
        // later.
        engine::Ref<engine::GameObject> archer = &m.gameObject();

        engine::GameObject& blade = scene.world().CreateGameObject("Blade");
        blade.SetLayer(c.layer);
        blade.transform().SetPosition(m.transform().position());
        blade.AddComponent<engine::BoxCollider>().SetSize({0.2f, 2, 0.2f});
        scene.Step();  // the physics step finds the contact

        EXPECT_EQ(scene.FollowerCount(), c.dies ? 1u : 2u) << "layer " << c.layer;
        if (!c.dies) {
            EXPECT_TRUE(m.go);
            EXPECT_TRUE(m.shootController->canShoot);
            continue;
        }
        EXPECT_FALSE(m.go);
        EXPECT_FALSE(m.anim->enabled());
        EXPECT_FALSE(m.MainCollider->enabled());
        EXPECT_FALSE(m.shootController->canShoot);
        EXPECT_FALSE(m.shootController->enabled());
        EXPECT_FALSE(m.lineRenderer->gameObject().activeSelf());
        EXPECT_FALSE(m.TargetPosition->gameObject().activeSelf());
        // The body stays where it fell while the leader runs on, until it is removed.
        Vector3 fell = m.transform().position();
        scene.Hold(15);
        EXPECT_TRUE(archer);
        EXPECT_EQ(m.transform().position(), fell);
        // The archer is gone after this, so from here on only the Ref may be asked, not `m`.
        scene.StepSeconds(0.6f);
        EXPECT_FALSE(archer) << "removed deleteTimer seconds after death";
    }
}

TEST(Archer, WearsTheLookOfTheLevel) {
    for (bool jelly : {false, true}) {
        CrowdScene::Options options;
        // The look is chosen through the options because it must be in the store before the scene
        // boots.
        options.jelly = jelly;
        CrowdScene scene(options);
        scene.formation().AddMinion(1, false, FAR_AWAY, 0);
        const MinionMovementController& m = scene.Follower(0);
        EXPECT_EQ(m.StickmanSkin->activeSelf(), !jelly);
        EXPECT_EQ(m.JellySkin->activeSelf(), jelly);
    }
}
