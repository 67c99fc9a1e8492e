#include "engine/core/Transform.h"

#include <gtest/gtest.h>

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

    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.right(), {0, 0, -1});
    ExpectNear(parent.TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});  // rotation only
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});     // rotation and scale
    ExpectNear(parent.InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});

    child.SetPosition({10, 4, 0});
    ExpectNear(child.localPosition(), {0, 2, 0});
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
    a.SetParent(&parent);
    ExpectNear(a.position(), {1, 1, 1});
    ExpectNear(a.lossyScale(), {1, 1, 1});

    auto& b = world.CreateGameObject("b").transform();
    b.SetLocalPosition({1, 1, 1});
    b.SetParent(&parent, false);
    ExpectNear(b.position(), {2, 7, 2});
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(parent.Find("b"), &b);

    parent.SetParent(&a);  // a cycle is refused
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST(Transform, HidingAParentHidesTheChildren) {
    engine::World world;
    auto& parent = world.CreateGameObject("parent");
    auto& child = world.CreateGameObject("child", &parent.transform());
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}
