/*
 * Casts rays and overlaps spheres against a fixed row of shapes, comparing the results with
 * distances worked out by hand. Each test builds its own scene and queries it without running a
 * frame, so a query has to see colliders as soon as they are added. The shapes sit on layers 1 to
 * 4, one each, which lets a case choose its targets by mask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/math/MathTestUtil.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

// A row of shapes along +z for the ray to meet: a sphere, a box, a capsule and the ground square.
struct QueryScene : PhysicsScene {
    QueryScene() {
        Sphere("sphere", {0, 0, 5}, 1, 1);
        Box("box", {0, 0, 10}, {2, 2, 2}, 2);
        GameObject& capsule = Object("capsule", {0, 0, 15}, 3);
        auto& c = capsule.AddComponent<CapsuleCollider>();
        c.SetRadius(0.5f);
        // Lies along x, so a ray along z meets its side at z = 15 - 0.5 = 14.5, and the ray from x
        // = 5 meets its end at x = 1.
        c.SetDirection(0);
        GameObject& ground = Object("ground", {0, -2, 0}, 4);
        // Stretches the square to 50 either way, so that the ray falling at x = z = 30 still meets
        // it.
        ground.transform().SetLocalScale({50, 1, 50});
        SetSquare(ground.AddComponent<MeshCollider>());
    }
};

// Sets one bit per layer number: {2, 3} gives 4 | 8 = 12.
int Mask(std::initializer_list<int> layers) {
    int mask = 0;
    for (int layer : layers) mask |= 1 << layer;
    return mask;
}

}  // namespace

TEST(Queries, RaycastFindsTheNearestSurfaceOnTheMask) {
    struct Case {
        std::string name;
        Vector3 origin, direction;
        float maxDistance;
        int mask;
        std::string hit;  // empty: none
        float distance;
        Vector3 normal;
    };
    // Distances are in world units whatever the length of the direction: {0, -3, 0} from y = 5
    // meets the ground at y = -2 after 7. The slanted ray drops 3 at 45 degrees, hence 3 *
    // sqrt(2).
    const std::vector<Case> cases = {
        {"nearest first", {0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::ALL_LAYERS, "sphere", 4, {0, 0, -1}},
        {"past a masked-out sphere", {0, 0, 0}, {0, 0, 1}, 100, Mask({2, 3}), "box", 9, {0, 0, -1}},
        {"capsule side", {0, 0, 12}, {0, 0, 1}, 100, PhysicsWorld::ALL_LAYERS, "capsule", 2.5f, {0, 0, -1}},
        {"capsule end", {5, 0, 15}, {-1, 0, 0}, 100, PhysicsWorld::ALL_LAYERS, "capsule", 4, {1, 0, 0}},
        {"too short", {0, 0, 0}, {0, 0, 1}, 3.5f, PhysicsWorld::ALL_LAYERS, "", 0, {}},
        {"down onto the mesh",
         {30, 5, 30},
         {0, -3, 0},
         100,
         PhysicsWorld::ALL_LAYERS,
         "ground",
         7,
         {0, 1, 0}},
        {"slanted onto the mesh",
         {0, 1, 0},
         {0, -1, 1},
         Mathf::INF,
         Mask({4}),
         "ground",
         3 * std::sqrt(2.0f),
         {0, 1, 0}},
        {"starting inside the sphere", {0, 0, 5}, {0, 1, 0}, 100, Mask({1}), "", 0, {}},
        {"missing everything", {0, 5, 0}, {0, 1, 0}, 100, PhysicsWorld::ALL_LAYERS, "", 0, {}},
    };
    QueryScene scene;
    for (const Case& c : cases) {
        std::optional<RaycastHit> hit =
            scene.world.physics().Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        if (c.hit.empty()) {
            // The message is evaluated only on failure, when there is a hit to dereference.
            EXPECT_FALSE(hit) << c.name << " hit " << hit->collider->gameObject().name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->gameObject().name, c.hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_TRUE(Near(hit->normal, c.normal, 1e-3f)) << c.name;
        EXPECT_TRUE(Near(hit->point, c.origin + c.direction.Normalized() * c.distance, 1e-3f)) << c.name;
    }
    EXPECT_THROW(scene.world.physics().Raycast({0, 0, 0}, Vector3::zero()), std::invalid_argument);
}

TEST(Queries, OverlapSphereListsTouchingCollidersInCreationOrder) {
    QueryScene scene;
    auto names = [&](const Vector3& center, float radius, int mask) {
        std::vector<std::string> found;
        for (Collider* c : scene.world.physics().OverlapSphere(center, radius, mask))
            found.push_back(c->gameObject().name);
        return found;
    };
    // The sphere ends at z = 6 and the box begins at z = 9, both 1.5 from the centre: 1.6 reaches
    // them, 1.4 does not.
    EXPECT_EQ(names({0, 0, 7.5f}, 1.6f, PhysicsWorld::ALL_LAYERS),
              (std::vector<std::string>{"sphere", "box"}));
    EXPECT_EQ(names({0, 0, 7.5f}, 1.4f, PhysicsWorld::ALL_LAYERS), std::vector<std::string>{});
    // The box's underside (y = -1) and the ground (y = -2) are both 0.5 away.
    EXPECT_EQ(names({0, -1.5f, 10}, 0.6f, PhysicsWorld::ALL_LAYERS),
              (std::vector<std::string>{"box", "ground"}));
    EXPECT_EQ(names({0, -1.5f, 10}, 0.6f, Mask({4})), std::vector<std::string>{"ground"});
    EXPECT_THROW(scene.world.physics().OverlapSphere({}, -1), std::invalid_argument);
}
