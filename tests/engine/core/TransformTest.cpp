/*
 * Checks how a transform combines its local values with those of its parents, and how it converts
 * world values back into local ones. The first tests use small chains whose results can be worked
 * out by hand. The last one looks for stale world values: it reads a chain, changes it, and
 * compares it with a second chain that gets the same change without having been read by the test.
 * Game objects are created in a world local to each test and reached through references.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "tests/support/Expect.h"

using engine::Quaternion;
using engine::Vector3;

using test_support::ExpectNear;

TEST(Transform, MapsPointsDirectionsAndVectorsThroughTheParentChain) {
    engine::World world;
    auto& parent = world.CreateGameObject("parent").transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::AngleAxis(90, Vector3::up()));  // forward turns to +x
    parent.SetLocalScale({2, 2, 2});
    auto& child = world.CreateGameObject("child", &parent).transform();
    child.SetLocalPosition({0, 0, 1});

    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by 10 along
    // x.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.right(), {0, 0, -1});
    // Scaling gives (0, 2, 2), the turn gives (2, 2, 0) and the parent's position adds 10 to x.
    ExpectNear(parent.TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});  // rotation only
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});     // rotation and scale
    ExpectNear(parent.InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});

    // Setting a world position has to undo the parent: (10, 4, 0) less (10, 0, 0) is (0, 4, 0),
    // which the yaw leaves alone and the scale of 2 halves.
    child.SetPosition({10, 4, 0});
    ExpectNear(child.localPosition(), {0, 2, 0});
    // The rotation is given in world space, so the local one must cancel the parent's 90 degree
    // yaw.
    child.SetRotation(Quaternion::Identity());
    ExpectNear(child.forward(), {0, 0, 1});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    engine::World world;
    auto& parent = world.CreateGameObject("parent").transform();
    parent.SetLocalPosition({0, 5, 0});
    parent.SetLocalScale({2, 2, 2});
    auto& a = world.CreateGameObject("a").transform();
    a.SetLocalPosition({1, 1, 1});
    // By default the world pose is kept, so the local values must change: the position becomes
    // (0.5, -2, 0.5) and the scale 0.5.
    a.SetParent(&parent);
    ExpectNear(a.position(), {1, 1, 1});
    ExpectNear(a.lossyScale(), {1, 1, 1});

    auto& b = world.CreateGameObject("b").transform();
    b.SetLocalPosition({1, 1, 1});
    // With false the local (1, 1, 1) stays and the world position moves: doubled by the parent's
    // scale and raised by 5, it is (2, 7, 2).
    b.SetParent(&parent, false);
    ExpectNear(b.position(), {2, 7, 2});
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(parent.Find("b"), &b);

    // a is already a child of parent, so accepting this would make each the ancestor of the other.
    parent.SetParent(&a);  // a cycle is refused
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST(Transform, HidingAParentHidesTheChildren) {
    engine::World world;
    auto& parent = world.CreateGameObject("parent");
    auto& child = world.CreateGameObject("child", &parent.transform());
    parent.SetActive(false);
    // The child's own flag is untouched; only the combined state takes the parent into account.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

// World values are kept once read: every change above a transform must reach it. Each case reads the
// child's values, makes one change, and compares with a twin chain built with the final local values.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
    // top, middle and child form one line of descent; other is a separate root that serves as a
    // new parent for middle.
    struct Chain {
        engine::Transform &top, &middle, &child, &other;
    };
    auto build = [](engine::World& world) {
        auto& top = world.CreateGameObject("top").transform();
        auto& middle = world.CreateGameObject("middle", &top).transform();
        auto& child = world.CreateGameObject("child", &middle).transform();
        auto& other = world.CreateGameObject("other").transform();
        top.SetLocalPosition({1, 2, 3});
        middle.SetLocalRotation(Quaternion::AngleAxis(30, Vector3::up()));
        middle.SetLocalScale({2, 1, 1});
        child.SetLocalPosition({0, 0, 1});
        other.SetLocalPosition({-4, 0, 0});
        return Chain{top, middle, child, other};
    };
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
    };
    const std::vector<Case> cases = {
        {"the top moves",
         [](Chain& c) {
             c.top.SetLocalPosition({5, 0, 0});
         }},
        {"the top turns in world space",
         [](Chain& c) { c.top.SetRotation(Quaternion::AngleAxis(45, Vector3::right())); }},
        {"the middle scales",
         [](Chain& c) {
             c.middle.SetLocalScale({1, 3, 1});
         }},
        {"the middle looks elsewhere",
         [](Chain& c) {
             c.middle.LookAt({0, 10, 0});
         }},
        {"the middle takes another parent", [](Chain& c) { c.middle.SetParent(&c.other, false); }},
        {"the child leaves its parent", [](Chain& c) { c.child.SetParent(nullptr); }},
    };
    // The position alone is derived from the parents' local values, not from anything they keep.
    for (bool positionOnly : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (positionOnly ? ", the position read alone" : ""));
            engine::World world;
            Chain kept = build(world);
            // These reads give the chain world values to keep before the change. Without them
            // there would be nothing stale to detect.
            if (!positionOnly) (void)kept.child.localToWorldMatrix(), (void)kept.child.rotation();
            (void)kept.child.position();
            c.change(kept);
            // The twin is built after the first chain has changed and is not read by the test
            // until its own change is done.
            Chain fresh = build(world);
            c.change(fresh);
            // Exactly the values derived afresh.
            Vector3 p = kept.child.position(), expectedPosition = fresh.child.position();
            // Comparing the components as arrays demands exact equality, which the tolerant
            // operator== of the math types would not.
            EXPECT_EQ((std::array{p.x, p.y, p.z}),
                      (std::array{expectedPosition.x, expectedPosition.y, expectedPosition.z}));
            engine::Matrix4x4 m = kept.child.localToWorldMatrix(),
                              expected = fresh.child.localToWorldMatrix();
            for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected.m[i]) << "matrix element " << i;
            Quaternion q = kept.child.rotation(), r = fresh.child.rotation();
            EXPECT_EQ((std::array{q.x, q.y, q.z, q.w}), (std::array{r.x, r.y, r.z, r.w}));
        }
}
