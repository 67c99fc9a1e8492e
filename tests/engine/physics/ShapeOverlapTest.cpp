/*
 * Checks which collider shapes touch, what their bounds are and which shape values are refused.
 * The shapes are mostly described as plain Shape values, which Build turns into colliders on
 * objects of their own; a world frame then runs the physics step and ContactCount tells how many
 * pairs touched. Two tests compare a fast path with a plain one over many random shapes: the
 * mesh's hinted Touches with Touch, and the step's pair finding with a loop over every pair. The
 * last tests cover bounds, error messages and reading and writing stored fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/JsonFields.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/Expect.h"

using namespace physics_test;
using test_support::ExpectThrowsWith;

namespace {

enum class Kind { Sphere, Box, Capsule, Mesh };

// One collider on its own object. `dims`: sphere (radius), box (size), capsule (radius, height,
// direction), mesh (none: the 2 x 2 square of the kit).
struct Shape {
    Kind kind;
    Vector3 position;
    // Only the leading values that the kind needs are read, so the default suits a sphere of
    // radius 0.5.
    Vector3 dims = {0.5f, 0, 0};
    Vector3 euler = {};
    Vector3 scale = Vector3::one();
};

// Creates the object, places it and adds the one collider the kind asks for. No Rigidbody is
// added: a caller that wants contacts has to put a body on at least one side of the pair. The
// returned reference belongs to the world and must not outlive it.
Collider& Build(World& world, const std::string& name, const Shape& s) {
    GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(s.position);
    o.transform().SetLocalEulerAngles(s.euler);
    o.transform().SetLocalScale(s.scale);
    switch (s.kind) {
        case Kind::Sphere: {
            auto& c = o.AddComponent<SphereCollider>();
            c.SetRadius(s.dims.x);
            return c;
        }
        case Kind::Box: {
            auto& c = o.AddComponent<BoxCollider>();
            c.SetSize(s.dims);
            return c;
        }
        case Kind::Capsule: {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(s.dims.x);
            c.SetHeight(s.dims.y);
            // The axis number travels as a float in dims.z; 0, 1 and 2 survive the round trip
            // exactly.
            c.SetDirection(static_cast<int>(s.dims.z));
            return c;
        }
        case Kind::Mesh: {
            auto& c = o.AddComponent<MeshCollider>();
            SetSquare(c);
            return c;
        }
    }
    // Reached only by a value outside the enum, since each kind returns from its own case.
    throw std::logic_error("unknown kind");
}

Shape Ball(Vector3 p, float r) {
    return {Kind::Sphere, p, {r, 0, 0}};
}
Shape Cube(Vector3 p, Vector3 size = Vector3::one(), Vector3 euler = {}, Vector3 scale = Vector3::one()) {
    return {Kind::Box, p, size, euler, scale};
}
Shape Pill(Vector3 p, float radius, float height, int direction, Vector3 euler = {}) {
    return {Kind::Capsule, p, {radius, height, static_cast<float>(direction)}, euler};
}
// Leaves dims at zero, because the mesh case of Build takes its triangles from SetSquare and
// ignores them.
Shape Square(Vector3 p, Vector3 euler = {}, Vector3 scale = Vector3::one()) {
    return {Kind::Mesh, p, {}, euler, scale};
}

}  // namespace

// Every pair goes through a whole physics step (broad phase, then the exact test), a moving body on the
// first shape.
TEST(ShapeOverlap, PairsTouchExactlyWhenTheirShapesMeet) {
    struct Case {
        std::string name;
        Shape a, b;
        bool touch;
    };
    // Cases come in close pairs around the point of contact. A sphere of 0.5 scaled by {1, 3, 1}
    // has radius 1.5, and 1.5 + 0.5 is more than 1.9. A unit box turned by 45 degrees reaches
    // 0.707, so beside an upright one the limit is 1.207: 1.2 touches, 1.25 does not. For two
    // crossing edges it is 1.414, between 1.35 and 1.45. The sphere off the box edge is 0.566 away
    // with radius 0.5, although the bounds overlap, so only the exact test can reject it.
    const std::vector<Case> cases = {
        {"spheres overlapping", Ball({0, 0, 0}, 0.5f), Ball({0.9f, 0, 0}, 0.5f), true},
        {"spheres apart", Ball({0, 0, 0}, 0.5f), Ball({1.1f, 0, 0}, 0.5f), false},
        {"sphere scaled by its largest axis",
         {Kind::Sphere, {0, 0, 0}, {0.5f, 0, 0}, {}, {1, 3, 1}},
         Ball({0, 1.9f, 0}, 0.5f),
         true},
        {"sphere beside a box face", Ball({0.95f, 0, 0}, 0.5f), Cube({0, 0, 0}), true},
        {"sphere off a box edge", Ball({0.9f, 0.9f, 0}, 0.5f), Cube({0, 0, 0}), false},
        {"sphere near the corner of a turned box", Ball({1.1f, 0, 0}, 0.45f),
         Cube({0, 0, 0}, Vector3::one(), {0, 45, 0}), true},
        {"sphere beside a box stretched by its object", Ball({1.6f, 0, 0}, 0.2f),
         Cube({0, 0, 0}, Vector3::one(), {}, {3, 1, 1}), true},
        {"sphere beside a box stretched then turned", Ball({0, 0, 1.6f}, 0.2f),
         Cube({0, 0, 0}, Vector3::one(), {0, 90, 0}, {3, 1, 1}), true},
        {"sphere beside the short side of a stretched box", Ball({0, 0, 1.6f}, 0.2f),
         Cube({0, 0, 0}, Vector3::one(), {}, {3, 1, 1}), false},
        {"boxes sharing a face", Cube({0, 0, 0}), Cube({1, 0, 0}), true},
        {"turned box corner reaching a box", Cube({0, 0, 0}), Cube({1.2f, 0, 0}, Vector3::one(), {0, 0, 45}),
         true},
        {"turned box corner short of a box", Cube({0, 0, 0}), Cube({1.25f, 0, 0}, Vector3::one(), {0, 0, 45}),
         false},
        {"box edges crossing", Cube({0, 0, 0}, Vector3::one(), {0, 0, 45}),
         Cube({0, 1.35f, 0}, Vector3::one(), {45, 0, 0}), true},
        {"box edges just apart", Cube({0, 0, 0}, Vector3::one(), {0, 0, 45}),
         Cube({0, 1.45f, 0}, Vector3::one(), {45, 0, 0}), false},
        {"sphere over a capsule cap", Ball({0, 1.6f, 0}, 0.2f), Pill({0, 0, 0}, 0.5f, 3, 1), true},
        {"sphere past a capsule cap", Ball({0, 1.75f, 0}, 0.2f), Pill({0, 0, 0}, 0.5f, 3, 1), false},
        {"sphere beside a capsule along x", Ball({1.2f, 0.6f, 0}, 0.2f), Pill({0, 0, 0}, 0.5f, 3, 0), true},
        {"sphere beside a capsule along z", Ball({0, 0.75f, 1.2f}, 0.2f), Pill({0, 0, 0}, 0.5f, 3, 2), false},
        {"capsule shorter than its ends is a ball", Ball({0, 0.65f, 0}, 0.1f), Pill({0, 0, 0}, 0.5f, 0.2f, 1),
         false},
        {"crossed capsules", Pill({0, 0, 0}, 0.3f, 4, 0), Pill({0, 0, 0.55f}, 0.3f, 4, 1), true},
        {"crossed capsules apart", Pill({0, 0, 0}, 0.3f, 4, 0), Pill({0, 0, 0.65f}, 0.3f, 4, 1), false},
        {"tilted capsule reaching a box", Pill({0, 0, 0}, 0.25f, 3, 1, {0, 0, 90}), Cube({1.7f, 0, 0}), true},
        {"upright capsule short of a box", Pill({0, 0, 0}, 0.25f, 3, 1), Cube({1.7f, 0, 0}), false},
        {"sphere resting on a mesh", Ball({0.5f, 0.45f, 0.5f}, 0.5f), Square({0, 0, 0}), true},
        {"sphere above a mesh", Ball({0.5f, 0.55f, 0.5f}, 0.5f), Square({0, 0, 0}), false},
        {"sphere beside a mesh edge", Ball({1.4f, 0, 0}, 0.5f), Square({0, 0, 0}), true},
        {"sphere beside a mesh scaled by its object", Ball({4, 0.3f, 0}, 0.5f),
         Square({0, 0, 0}, {}, {5, 1, 1}), true},
        {"sphere beside a tilted mesh", Ball({0.4f, 0, 0}, 0.3f), Square({0, 0, 0}, {0, 0, 90}), false},
        {"box under a mesh", Cube({0.5f, -0.45f, 0.5f}), Square({0, 0, 0}), true},
        {"box through a tilted mesh", Cube({0, 0, 0}, {0.2f, 0.2f, 0.2f}), Square({0, 0, 0}, {0, 0, 90}),
         true},
        {"capsule lying across a mesh", Pill({0, 0.2f, 3}, 0.25f, 8, 2), Square({0, 0, 0}), true},
        {"capsule standing beside a mesh", Pill({1.3f, 0, 0}, 0.25f, 2, 1), Square({0, 0, 0}), false},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps the contacts of one pair out of the next count.
        World world;
        Collider& a = Build(world, "a", c.a);
        Build(world, "b", c.b);
        // The step counts a pair only if one side has a body. Without gravity the body stays at
        // the distance the case gives.
        a.gameObject().AddComponent<Rigidbody>().useGravity = false;
        world.Frame(STEP_60);
        EXPECT_EQ(world.physics().ContactCount(), c.touch ? 1 : 0) << c.name;
    }
}

// The ball spans y = 2.5 to 3.5 and never moves; the square is brought into it first by its
// transform and then by its vertices, so both ways of changing the world triangles are covered.
TEST(ShapeOverlap, MeshFollowsItsTransformAndItsTriangles) {
    PhysicsScene scene;
    GameObject& ball = scene.Sphere("ball", {0, 3, 0}, 0.5f);
    scene.Body(ball);
    GameObject& ground = scene.Object("ground", {0, 0, 0});
    auto& collider = ground.AddComponent<MeshCollider>();
    SetSquare(collider);
    scene.Frame();
    EXPECT_EQ(scene.world.physics().ContactCount(), 0);

    ground.transform().SetPosition({0, 2.7f, 0});  // the cached triangles move with the object
    scene.Frame();
    EXPECT_EQ(scene.world.physics().ContactCount(), 1);

    ground.transform().SetPosition({0, 0, 0});
    scene.Frame();  // the move back swept the square through the ball: still touching
    // The square has not moved since the frame before, so nothing is swept and only its resting
    // place at y = 0 counts.
    scene.Frame();
    EXPECT_EQ(scene.world.physics().ContactCount(), 0);
    // The object stays at the origin while the new vertices lie at y = 3, through the ball's
    // centre. The contact can therefore come only from the replaced triangles.
    collider.SetTriangles({{-1, 3, -1}, {-1, 3, 1}, {1, 3, 1}, {1, 3, -1}}, collider.indices());  // raised
    scene.Frame();
    EXPECT_EQ(scene.world.physics().ContactCount(), 1);

    // An empty surface is accepted: it touches nothing, and its bounds can still be asked for.
    collider.SetTriangles({}, {});
    scene.Frame();
    EXPECT_EQ(scene.world.physics().ContactCount(), 0);
    EXPECT_TRUE(Near(collider.bounds().center, Vector3::zero()));
}

// A collider that stands still keeps its world shape from step to step; every change of what the shape
// depends on must still reach it. Each still shape starts below a ball that carries a body and, changed,
// reaches up into it.
TEST(ShapeOverlap, AStillColliderFollowsEveryChangeOfItsShape) {
    struct Case {
        const char* change;
        Shape still;
        // Makes the one change under test. It gets the base type, so a case that sets a size or
        // radius casts to the collider that its own `still` shape builds.
        std::function<void(Collider&)> apply;
    };
    // The ball's lowest point is at y = 2.5 and each change lifts the top of the still shape to
    // 2.7: a move of 2.2 plus the radius 0.5, a scale of 5.4 times 0.5, or half of a length of
    // 5.4. A shape left over from the step before would end at 0.5 and miss the ball.
    const Case cases[] = {
        {"moved", Ball({0, 0, 0}, 0.5f),
         [](Collider& c) {
             c.transform().SetPosition({0, 2.2f, 0});
         }},
        {"parent moved", Ball({0, 0, 0}, 0.5f),
         [](Collider& c) {
             c.transform().parent()->SetPosition({0, 2.2f, 0});
         }},
        {"centre", Ball({0, 0, 0}, 0.5f),
         [](Collider& c) {
             c.center = {0, 2.2f, 0};
         }},
        {"scaled", Ball({0, 0, 0}, 0.5f),
         [](Collider& c) {
             c.transform().SetLocalScale({5.4f, 5.4f, 5.4f});
         }},
        {"sphere radius", Ball({0, 0, 0}, 0.5f),
         [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(2.7f); }},
        {"box size", Cube({0, 0, 0}),
         [](Collider& c) {
             static_cast<BoxCollider&>(c).SetSize({1, 5.4f, 1});
         }},
        {"rotated", Cube({0, 0, 0}, {5.4f, 1, 1}),
         [](Collider& c) {
             c.transform().SetLocalEulerAngles({0, 0, 90});
         }},
        {"capsule height", Pill({0, 0, 0}, 0.5f, 1, 1),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(5.4f); }},
        {"capsule direction", Pill({0, 0, 0}, 0.5f, 5.4f, 0),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(1); }},
        {"capsule radius", Pill({0, 0, 0}, 0.5f, 1, 1),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(2.7f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PhysicsScene scene;
        scene.Body(scene.Sphere("ball", {0, 3, 0}, 0.5f));
        Collider& still = Build(scene.world, "still", c.still);
        // The parent stands at the origin, so taking it leaves the shape where it was; the "parent
        // moved" case needs it and the others simply carry it along.
        still.transform().SetParent(&scene.world.CreateGameObject("parent").transform());
        // This frame has to come before the change: it lets the step work out and keep the old
        // world shape, which the change must then replace.
        scene.Frame();
        EXPECT_EQ(scene.world.physics().ContactCount(), 0);
        c.apply(still);
        scene.Frame();
        EXPECT_EQ(scene.world.physics().ContactCount(), 1);
        // The bounds must follow as well, not just the contact.
        EXPECT_GT(still.bounds().Max().y, 2.5f);
    }
}

// Touches may try any triangle first; its answer is Touch's whatever triangle it is told touched last, and
// the triangle it names touches. Shapes rest on, graze, cross and float above a bumpy turned surface.
TEST(ShapeOverlap, MeshTouchesAnswersAsTouchFromAnyTriangle) {
    World world;
    GameObject& ground = world.CreateGameObject("ground");
    // Moved and turned so that local and world coordinates differ; a mix-up of the two would
    // change the answers.
    ground.transform().SetPosition({3, -1, 40});
    ground.transform().SetLocalEulerAngles({10, 25, 0});
    auto& mesh = ground.AddComponent<MeshCollider>();
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    const int across = 6, along = 20;
    auto height = [](float x, float z) { return 0.3f * std::sin(1.3f * x + 0.7f * z); };
    for (int z = 0; z <= along; ++z)
        for (int x = 0; x <= across; ++x)
            vertices.push_back({static_cast<float>(x), height(x, z), static_cast<float>(z)});
    for (uint32_t z = 0; z < along; ++z)
        for (uint32_t x = 0; x < across; ++x) {
            // Vertices are stored row by row, 7 to a row, so b is the neighbour of a in the next
            // row. The first cell has a = 0 and b = 7 and gives the triangles (0, 7, 8) and (0, 8,
            // 1). The whole grid has 6 * 20 * 2 = 240 triangles.
            uint32_t a = z * (across + 1) + x, b = a + across + 1;
            indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    mesh.SetTriangles(vertices, indices);
    const engine::TriangleTree& tree = mesh.Triangles();

    // A fixed seed repeats the same shapes on every run, so the shape number in a failure message
    // can be looked up again.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0, 1);
    int touching = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        float x = unit(random) * across, z = unit(random) * along, radius = 0.1f + 0.4f * unit(random);
        // The offset runs from -0.2 to 0.3 around the height at which a sphere would rest, so some
        // shapes sink in and others float.
        Vector3 local(x, height(x, z) + radius + (unit(random) - 0.4f) * 0.5f, z);
        if (i % 8 == 0) local.y = height(x, z) + radius;  // resting, as a runner on the road
        Vector3 center = ground.transform().TransformPoint(local);
        engine::Convex shape =
            i % 3 == 0   ? engine::Convex::Sphere(center, radius)
            : i % 3 == 1 ? engine::Convex::Capsule(center, {0.4f, 0.1f, 0.2f}, radius)
                         : engine::Convex::Box(center, {radius, 0, 0}, {0, radius, 0}, {0, 0, radius});
        // Sphere, capsule and box alternate by threes and sweeping by twos, so each kind is tested
        // both swept and unswept.
        if (i % 2 == 0) shape = shape.Swept({0.1f, 0, 0.3f});
        // Asked without a hint, this is the reference answer for the three hinted calls below.
        bool expected = mesh.Touch(shape).has_value();
        // The hints are no triangle at all, a random valid one, and one just past the last. The
        // outer two must be accepted and still give the right answer.
        for (int hint : {-1, static_cast<int>(random() % tree.triangleCount()), tree.triangleCount()}) {
            // Touches takes the hint by reference and writes back the triangle it found, so each
            // call gets a copy of its own.
            int triangle = hint;
            ASSERT_EQ(mesh.Touches(shape, triangle), expected) << "shape " << i << ", hint " << hint;
            if (expected) {
                // The named triangle need not be the same for each hint, because a shape can touch
                // several; it only has to be one that really touches.
                EXPECT_TRUE(engine::ConvexTouch(shape, tree.Triangle(triangle))) << "shape " << i;
            }
        }
        // The triangle found first is where the next step starts.
        int found = -1;
        if (mesh.Touch(shape, found)) {
            engine::Convex moved = shape.Swept({0.2f, 0, 0.25f});
            int triangle = found;
            // The hint is a triangle that touched before the shape was extended, much like the one
            // a moving body carries over from its previous step.
            EXPECT_EQ(mesh.Touches(moved, triangle), mesh.Touch(moved).has_value()) << "shape " << i;
        }
        (expected ? touching : apart)++;
    }
    // Both answers must occur often, or the comparisons above could pass on one-sided data.
    EXPECT_GT(touching, 1000);
    EXPECT_GT(apart, 1000);
}

// The step's sort and sweep finds the pairs that testing every pair finds: spread on both sides of the
// origin, crowded, and with colliders that share a place exactly.
TEST(ShapeOverlap, TheStepFindsThePairsThatTestingEveryPairFinds) {
    PhysicsScene scene;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(-12, 12), size(0.2f, 1.5f);
    std::vector<Collider*> colliders;
    for (int i = 0; i < 400; ++i) {
        // Each tenth collider takes the exact position of the one nine before it: 9 that of 0, 19
        // that of 10. Equal positions are where a sort-based search could drop or double a pair.
        Vector3 at = i % 10 == 9 ? colliders[i - 9]->transform().position()
                                 : Vector3(place(random), place(random), place(random));
        Shape shape = i % 3 == 0   ? Ball(at, size(random))
                      : i % 3 == 1 ? Cube(at, {size(random), size(random), size(random)}, {30, 40, 0})
                                   : Pill(at, 0.4f, 2 * size(random), 2);
        Collider& c = Build(scene.world, "c", shape);
        // Every fourth collider stays without a body, so the step also meets pairs that it must
        // leave out. The bodies are kinematic and do not move, so the shapes compared after the
        // frame are still where the step saw them.
        if (i % 4 != 0) PhysicsScene::Body(c.gameObject(), true);
        colliders.push_back(&c);
    }
    scene.Frame();
    // Counts by brute force over 400 * 399 / 2 = 79800 pairs, with the same rule as the step: at
    // least one side has a body and the exact shapes touch.
    int pairs = 0;
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j)
            if ((colliders[i]->attachedRigidbody() || colliders[j]->attachedRigidbody()) &&
                engine::ConvexTouch(*colliders[i]->WorldConvex(), *colliders[j]->WorldConvex()))
                ++pairs;
    // Rules out an agreement on few or no pairs.
    EXPECT_GT(pairs, 50);
    EXPECT_EQ(scene.world.physics().ContactCount(), pairs);
}

TEST(ShapeOverlap, MeshTrianglesMustBeWholeAndWithinTheVertices) {
    PhysicsScene scene;
    auto& collider = scene.Object("ground", {0, 0, 0}).AddComponent<MeshCollider>();
    ExpectThrowsWith(
        [&] {
            collider.SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
        },
        "MeshCollider::SetTriangles: 2 indices are not whole triangles");
    // With three vertices the valid indices are 0 to 2, so 3 is the smallest that must be refused.
    ExpectThrowsWith(
        [&] {
            collider.SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
        },
        "MeshCollider::SetTriangles: index 3 is past the 3 vertices");
    EXPECT_TRUE(collider.indices().empty());  // a refused surface leaves the collider as it was
}

TEST(ShapeOverlap, BoundsCoverTheWorldShape) {
    World world;
    // The scale acts before the turn: {2, 1, 1} times {1, 1, 3} is {2, 1, 3}, and 90 degrees about
    // y swaps x and z to {3, 1, 2}. Half of that around {1, 2, 3} gives -0.5 to 2.5, 1.5 to 2.5
    // and 2 to 4.
    Collider& box = Build(world, "box", Cube({1, 2, 3}, {2, 1, 1}, {0, 90, 0}, {1, 1, 3}));
    EXPECT_TRUE(Near(box.bounds().Min(), {-0.5f, 1.5f, 2}));
    EXPECT_TRUE(Near(box.bounds().Max(), {2.5f, 2.5f, 4}));
    Collider& capsule = Build(world, "capsule", Pill({0, 0, 0}, 0.5f, 3, 2));
    // Set after the collider was built, so the bounds must take in the new centre: y runs over 1 ±
    // 0.5, while z keeps half the height, 1.5.
    capsule.center = {0, 1, 0};
    EXPECT_TRUE(Near(capsule.bounds().Min(), {-0.5f, 0.5f, -1.5f}));
    EXPECT_TRUE(Near(capsule.bounds().Max(), {0.5f, 1.5f, 1.5f}));
    Collider& mesh = Build(world, "mesh", Square({0, 1, 0}, {}, {2, 1, 1}));
    // A flat mesh has bounds without thickness: y is 1 at both ends, and the x scale of 2 widens
    // only x.
    EXPECT_TRUE(Near(mesh.bounds().Min(), {-2, 1, -1}));
    EXPECT_TRUE(Near(mesh.bounds().Max(), {2, 1, 1}));
}

TEST(ShapeOverlap, BadShapeValuesNameTheColliderAndTheValue) {
    World world;
    GameObject& o = world.CreateGameObject("Gate");
    // Runs `set` and expects std::invalid_argument with `words` in its message; a call that
    // returns normally is reported as a failure too.
    auto expectError = [](auto set, const std::string& words) {
        try {
            set();
            ADD_FAILURE() << "no error for " << words;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
        }
    };
    // All three share one object, so the message has to name the collider type as well as the
    // object.
    auto& sphere = o.AddComponent<SphereCollider>();
    auto& box = o.AddComponent<BoxCollider>();
    auto& capsule = o.AddComponent<CapsuleCollider>();
    expectError([&] { sphere.SetRadius(-1); }, "SphereCollider on 'Gate': radius must not be negative");
    expectError([&] { box.SetSize({1, -2, 1}); }, "BoxCollider on 'Gate': size must not be negative");
    expectError([&] { capsule.SetHeight(-0.5f); }, "CapsuleCollider on 'Gate': height must not be negative");
    expectError([&] { capsule.SetDirection(3); },
                "CapsuleCollider on 'Gate': direction must be 0 (x), 1 (y) or 2 (z)");
    EXPECT_EQ(capsule.direction(), 1) << "a refused value leaves the old one";
}

TEST(ShapeOverlap, StoredFieldsReadAndWriteTheShape) {
    World world;
    GameObject& gate = world.CreateGameObject("Gate");
    auto& box = gate.AddComponent<BoxCollider>();
    // The same StoredFields serves both ways: the reader's visitor fills the fields from the JSON,
    // and the writer's visitor below collects them into a new document.
    engine::JsonFieldReader::Read(
        nlohmann::ordered_json::parse(
            R"({"isTrigger": true, "center": [0, 1.5, 0], "size": [5.16, 3, 0.5]})"),
        "gate", [&](FieldVisitor& v) { box.StoredFields(v); });
    EXPECT_TRUE(box.isTrigger);
    EXPECT_TRUE(Near(box.center, {0, 1.5f, 0}));
    EXPECT_TRUE(Near(box.size(), {5.16f, 3, 0.5f}));
    nlohmann::ordered_json written =
        engine::JsonFieldWriter::Write([&](FieldVisitor& v) { box.StoredFields(v); });
    EXPECT_EQ(written["size"].size(), 3u);
    // Compared as floats, because 5.16 has no exact float value and a comparison with the double
    // would fail.
    EXPECT_FLOAT_EQ(written["size"][0].get<float>(), 5.16f);

    auto& ball = gate.AddComponent<SphereCollider>();
    // A radius read from JSON is refused with the same exception type as one passed to SetRadius.
    EXPECT_THROW(engine::JsonFieldReader::Read(nlohmann::ordered_json::parse(R"({"radius": -2})"), "ball",
                                               [&](FieldVisitor& v) { ball.StoredFields(v); }),
                 std::invalid_argument);
}
