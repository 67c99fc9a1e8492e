/*
 * Checks how a body turns gravity and forces into velocity and position, one fixed step of 1/60 s
 * at a time. Forces are queued by AddForce and take effect in the next world frame, so the tests
 * read the velocity before and after a frame. The bodies carry no colliders, which leaves contacts
 * out of the numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/math/MathTestUtil.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

TEST(Rigidbody, GravityIntegratesSemiImplicitly) {
    World world;
    GameObject& o = world.CreateGameObject("falling");
    Rigidbody& body = o.AddComponent<Rigidbody>();
    world.Frame(STEP_60);
    float v = -9.81f * STEP_60;
    EXPECT_NEAR(body.velocity.y, v, 1e-6f);
    EXPECT_NEAR(o.transform().position().y, v * STEP_60, 1e-7f) << "moved by the new velocity";
    world.Frame(STEP_60);
    EXPECT_NEAR(body.velocity.y, 2 * v, 1e-6f);
    // The first step moves by v and the second by 2v, each times the step length, which makes 3v;
    // moving by the old velocity would give only 1v.
    EXPECT_NEAR(o.transform().position().y, 3 * v * STEP_60, 1e-6f);

    world.physics().gravity = {0, 0, 20};
    // Clears the fall so far, so that what is measured next comes from the new gravity alone.
    body.velocity = {};
    world.Frame(STEP_60);
    EXPECT_TRUE(Near(body.velocity, {0, 0, 20 * STEP_60}, 1e-6f));
}

TEST(Rigidbody, ForceModesActOnTheNextStepOnly) {
    struct Case {
        ForceMode mode;
        float velocityChange;  // for a force of 5 on a mass of 2 over one step of 1/60 s
    };
    // Force and Impulse divide by the mass, Force and Acceleration multiply by the step: 5 / 2 /
    // 60 is about 0.042, 5 / 60 about 0.083, 5 / 2 = 2.5, and VelocityChange adds the plain 5.
    const std::vector<Case> cases = {
        {ForceMode::Force, 5.0f / 2 / 60},
        {ForceMode::Acceleration, 5.0f / 60},
        {ForceMode::Impulse, 5.0f / 2},
        {ForceMode::VelocityChange, 5.0f},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& o = world.CreateGameObject("leader");
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.mass = 2;
        // Gravity would add about -0.16 to the same axis in each step.
        body.useGravity = false;
        body.AddForce(Vector3::up() * 5, c.mode);
        EXPECT_EQ(body.velocity, Vector3::zero()) << "nothing before the step";
        world.Frame(STEP_60);
        EXPECT_NEAR(body.velocity.y, c.velocityChange, 1e-6f) << static_cast<int>(c.mode);
        EXPECT_NEAR(o.transform().position().y, c.velocityChange * STEP_60, 1e-6f)
            << static_cast<int>(c.mode);
        world.Frame(STEP_60);
        EXPECT_NEAR(body.velocity.y, c.velocityChange, 1e-6f) << "spent after one step";
    }
}

TEST(Rigidbody, DefaultForceModeIsContinuous) {
    World world;
    Rigidbody& body = world.CreateGameObject("leader").AddComponent<Rigidbody>();
    body.mass = 2;
    body.useGravity = false;
    body.AddForce(Vector3::up() * 5);
    world.Frame(STEP_60);
    EXPECT_NEAR(body.velocity.y, 5.0f / 2 / 60, 1e-6f);
}

TEST(Rigidbody, KinematicAndDisabledBodiesStayPut) {
    World world;
    GameObject& kinematic = world.CreateGameObject("kinematic");
    Rigidbody& k = kinematic.AddComponent<Rigidbody>();
    k.isKinematic = true;
    k.velocity = {1, 0, 0};
    k.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    GameObject& disabled = world.CreateGameObject("disabled");
    // Gravity is left on here, so the body would fall if being disabled did not stop it.
    disabled.AddComponent<Rigidbody>().SetEnabled(false);
    world.Frame(STEP_60);
    EXPECT_EQ(kinematic.transform().position(), Vector3::zero());
    EXPECT_EQ(k.velocity, Vector3(1, 0, 0)) << "forces leave a kinematic body alone";
    EXPECT_EQ(disabled.transform().position(), Vector3::zero());

    k.isKinematic = false;
    world.Frame(STEP_60);
    // Gravity alone gives about -0.16; a kept force would show up as nearly 100.
    EXPECT_NEAR(k.velocity.y, -9.81f * STEP_60, 1e-6f) << "the ignored force is not kept for later";
}

TEST(Rigidbody, MassMustBePositiveForMassDependentForces) {
    World world;
    Rigidbody& body = world.CreateGameObject("leader").AddComponent<Rigidbody>();
    body.mass = 0;
    // Caught by hand rather than with EXPECT_THROW, because the message must name the object; the
    // error comes from AddForce itself, before any step.
    try {
        body.AddForce(Vector3::up());
        ADD_FAILURE() << "no error for mass 0";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Rigidbody on 'leader': mass must be positive"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(body.AddForce(Vector3::up(), ForceMode::Impulse), std::invalid_argument);
    // This mode never divides by the mass, so a mass of 0 does no harm.
    EXPECT_NO_THROW(body.AddForce(Vector3::up(), ForceMode::VelocityChange));
}
