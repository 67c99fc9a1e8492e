/*
 * Runs small physics scenes frame by frame and checks which contact events are raised, in what
 * order and how often. A test places named objects, advances the world with Frame, and reads with
 * Take the lines logged since the previous Take. A line such as "leader TriggerEnter zone@11"
 * names the object that heard the event, the hook, and the other object with its layer. Contacts
 * last from step to step, so an enter is expected when a pair starts to touch and not again while
 * it goes on. Tests that need no log read ContactCount instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;
using Lines = std::vector<std::string>;

namespace {

// Moves its object each frame after physics has run, as a tween does.
class Mover : public Component {
public:
    // Displacement per frame, not per second: it is not scaled by the frame time, so the distance
    // covered depends on the number of frames alone.
    Vector3 step;
    void OnUpdate() override { transform().Translate(step); }
};

// Destroys its own object from inside the hook, while other contacts of the same step may still be
// waiting to be reported.
class DestroySelfOnContact : public Component {
public:
    void OnCollisionEnter(Collision&) override { world().Destroy(gameObject()); }
};

}  // namespace

TEST(ContactEvents, TriggerEntersOnceAndExitsOnce) {
    PhysicsScene scene;
    GameObject& leader = scene.Sphere("leader", {0, 0, -3}, 0.5f);
    scene.Body(leader, true);
    scene.Trigger("zone", {0, 0, 0}, {2, 2, 2}, 11);
    scene.Frame();
    EXPECT_EQ(scene.Take(), Lines{});

    leader.transform().SetPosition({0, 0, 0.5f});
    scene.Frame();
    EXPECT_EQ(scene.Take(), (Lines{"leader TriggerEnter zone@11", "zone TriggerEnter leader@0"}));
    // Five moves of 0.05 take the leader from z 0.5 to 0.75, still inside, so movement alone must
    // not count as a new contact.
    for (int i = 0; i < 5; ++i) {
        leader.transform().Translate({0, 0, 0.05f});
        scene.Frame();
    }
    EXPECT_EQ(scene.Take(), Lines{}) << "staying inside raises nothing";

    // The step it leaves in still sweeps it through the zone; the next one finds it gone.
    leader.transform().SetPosition({0, 0, 5});
    scene.Frame();
    scene.Frame();
    // One frame more than the exit needs, to show that it is not raised again.
    scene.Frame();
    EXPECT_EQ(scene.Take(), (Lines{"leader TriggerExit zone@11", "zone TriggerExit leader@0"}));
}

TEST(ContactEvents, OnlyTwoSolidsCollideAndEachContactEntersOnce) {
    struct Case {
        std::string name;
        bool aTrigger, bTrigger;
        Lines expected;
    };
    // One trigger among the two sides is enough to turn both reports into TriggerEnter;
    // CollisionEnter needs both sides solid.
    const std::vector<Case> cases = {
        {"two solids", false, false, {"a CollisionEnter b@6", "b CollisionEnter a@0"}},
        {"trigger and solid", true, false, {"a TriggerEnter b@6", "b TriggerEnter a@0"}},
        {"solid and trigger", false, true, {"a TriggerEnter b@6", "b TriggerEnter a@0"}},
        {"two triggers", true, true, {"a TriggerEnter b@6", "b TriggerEnter a@0"}},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        GameObject& a = scene.Sphere("a", {0, 0, 0}, 0.5f);
        scene.Body(a);
        a.GetComponent<Collider>()->isTrigger = c.aTrigger;
        GameObject& b = scene.Box("b", {0.5f, 0, 0}, Vector3::one(), 6);
        b.GetComponent<Collider>()->isTrigger = c.bTrigger;
        // The overlap lasts through all three frames, so an enter raised per frame would show up
        // as extra lines.
        for (int i = 0; i < 3; ++i) scene.Frame();
        EXPECT_EQ(scene.Take(), c.expected) << c.name;
    }
}

TEST(ContactEvents, CollisionCarriesTheOtherSideAndWhereTheyMeet) {
    // Keeps copies of what the hook receives, so that both sides can be examined once the frame is
    // over.
    struct Probe : Component {
        std::vector<Collision> seen;
        void OnCollisionEnter(Collision& c) override { seen.push_back(c); }
    };
    PhysicsScene scene;
    // The ball reaches down to y 0.9 and the floor's top is at y 1, so they overlap by 0.1.
    GameObject& ball = scene.Sphere("ball", {0, 1.4f, 0}, 0.5f);
    scene.Body(ball);
    Probe& ballProbe = ball.AddComponent<Probe>();
    GameObject& floor = scene.Box("floor", {0, 0, 0}, {4, 2, 4}, 3);
    Probe& floorProbe = floor.AddComponent<Probe>();
    scene.Frame();
    // Must stop the test on failure: the code below indexes the first element, which an empty
    // vector does not have.
    ASSERT_EQ(ballProbe.seen.size(), 1u);
    ASSERT_EQ(floorProbe.seen.size(), 1u);
    const Collision& onBall = ballProbe.seen[0];
    EXPECT_EQ(&onBall.collider, floor.GetComponent<Collider>());
    EXPECT_EQ(onBall.layer(), 3);
    // The floor has no body of its own; the ball's body alone made this contact possible.
    EXPECT_EQ(onBall.rigidbody(), nullptr);
    EXPECT_NEAR(onBall.normal.y, 1, 1e-4f) << "from the floor towards the ball";
    // Halfway between the ball's lowest point at 0.9 and the floor's top at 1.
    EXPECT_NEAR(onBall.point.y, 0.95f, 1e-3f);
    const Collision& onFloor = floorProbe.seen[0];
    EXPECT_EQ(&onFloor.gameObject(), &ball);
    EXPECT_EQ(onFloor.rigidbody(), ball.GetComponent<Rigidbody>());
    // Each side gets the normal pointing towards itself, so the floor sees the ball's normal
    // reversed.
    EXPECT_NEAR(onFloor.normal.y, -1, 1e-4f);
}

TEST(ContactEvents, LayerMatrixDecidesWhichLayersMeet) {
    struct Case {
        std::string name;
        std::vector<std::pair<int, int>> ignored;
        int layerA, layerB;
        bool meet;
    };
    const std::vector<Case> cases = {
        {"all meet by default", {}, 0, 6, true},
        {"an ignored pair", {{0, 6}}, 0, 6, false},
        {"ignoring is symmetric", {{6, 0}}, 0, 6, false},
        {"other pairs still meet", {{0, 6}}, 0, 12, true},
        {"a layer with itself", {{12, 12}}, 12, 12, false},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        for (auto [x, y] : c.ignored) scene.world.physics().IgnoreLayerCollision(x, y);
        for (auto [x, y] : c.ignored) {
            EXPECT_TRUE(scene.world.physics().GetIgnoreLayerCollision(x, y)) << c.name;
            EXPECT_TRUE(scene.world.physics().GetIgnoreLayerCollision(y, x)) << c.name;
        }
        // The spheres are 0.5 apart with radii of 0.5 each, so they always overlap and the layers
        // alone decide whether they meet.
        scene.Body(scene.Sphere("a", {0, 0, 0}, 0.5f, c.layerA));
        scene.Sphere("b", {0.5f, 0, 0}, 0.5f, c.layerB);
        scene.Frame();
        EXPECT_EQ(scene.world.physics().ContactCount(), c.meet ? 1 : 0) << c.name;
    }

    World world;
    PhysicsWorld& physics = world.physics();
    physics.IgnoreLayerCollision(3, 4);
    // Passing false lifts the ignore, and naming the layers in the other order shows that the pair
    // is stored without regard to order.
    physics.IgnoreLayerCollision(4, 3, false);
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 4)) << "meeting again";
    try {
        // 32 is the first number past the last layer; the message must name the offending layer,
        // not the valid one passed with it.
        physics.IgnoreLayerCollision(0, 32);
        ADD_FAILURE() << "layer 32 accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "PhysicsWorld::IgnoreLayerCollision: layer 32 is outside 0..31");
    }
    EXPECT_THROW(physics.GetIgnoreLayerCollision(-1, 0), std::invalid_argument);
}

TEST(ContactEvents, ARigidBodyMustCarryOneSideAndHearsForItsChildren) {
    PhysicsScene scene;
    scene.Trigger("zone", {0, 0, 0}, {2, 2, 2}, 11);
    scene.Sphere("post", {0.5f, 0, 0}, 0.5f);
    scene.Frame();
    EXPECT_EQ(scene.Take(), Lines{}) << "no body on either side";

    // A body on the parent carries the child's collider; the body's object hears it too.
    GameObject& crowd = scene.Object("crowd", {0, -5, 0});
    // The body sits on an object without a collider, so the contacts below can reach crowd only
    // through its child.
    scene.Body(crowd);
    GameObject& model = scene.Sphere("model", {0, -5, 0}, 0.5f);
    model.transform().SetParent(&crowd.transform());
    scene.Frame();
    EXPECT_EQ(scene.Take(), Lines{});
    // Moving the parent carries the model to (0, -0.5, 0). That is about 0.71 from the post's
    // centre, less than the radii's sum of 1, so it meets the post as well as the zone.
    crowd.transform().SetPosition({0, -0.5f, 0});
    scene.Frame();
    // In each pair the object created earlier hears first, then the model, then the body's object.
    // Zone and post overlap too but stay silent, as neither has a body.
    EXPECT_EQ(scene.Take(), (Lines{"zone TriggerEnter model@0", "model TriggerEnter zone@11",
                                   "crowd TriggerEnter zone@11", "post CollisionEnter model@0",
                                   "model CollisionEnter post@0", "crowd CollisionEnter post@0"}));
}

TEST(ContactEvents, PartsOfOneBodyNeverMeetEachOther) {
    PhysicsScene scene;
    GameObject& body = scene.Sphere("body", {0, 0, 0}, 0.5f);
    scene.Body(body);
    body.AddComponent<BoxCollider>();
    // The two spheres' centres are 0.3 apart with radii of 0.5, so they overlap deeply; what keeps
    // them from meeting is the body they share.
    GameObject& arm = scene.Sphere("arm", {0.3f, 0, 0}, 0.5f);
    arm.transform().SetParent(&body.transform());
    scene.Frame();
    EXPECT_EQ(scene.world.physics().ContactCount(), 0);
    EXPECT_EQ(scene.Take(), Lines{});
}

// An arrow moved 1.2 units a frame at 30 frames per second jumps over a body of radius 0.3 that lies
// between two of its positions, and must hit it all the same.
TEST(ContactEvents, FastColliderHitsWhatItPassesBetweenFrames) {
    // The arrow stops at z 4.8 and 6.0 around these enemies. Even the closest case, 5.2 against
    // 4.8, leaves 0.4 between the centres, more than the radii's sum of 0.35, so a test of the
    // stops alone would miss.
    for (float enemyZ : {5.2f, 5.4f, 5.6f}) {
        PhysicsScene scene;
        GameObject& arrow = scene.Sphere("arrow", {0, 1, 0}, 0.05f, 8);
        scene.Body(arrow, true);
        arrow.AddComponent<Mover>().step = {0, 0, 1.2f};
        GameObject& enemy = scene.Object("enemy", {0, 0, enemyZ}, 6);
        auto& body = enemy.AddComponent<CapsuleCollider>();
        body.SetRadius(0.3f);
        body.SetHeight(2);
        body.center = {0, 1, 0};
        // The last step sees the arrow at z 9.6, well past the enemy. The list therefore also
        // shows that the end of a collision, unlike that of a trigger contact, logs no line.
        for (int frame = 0; frame < 9; ++frame) scene.Frame(STEP_30);
        EXPECT_EQ(scene.Take(), (Lines{"arrow CollisionEnter enemy@6", "enemy CollisionEnter arrow@8"}))
            << "enemy at z " << enemyZ;
    }
}

TEST(ContactEvents, AColliderPutSomewhereNewIsNotSweptFromWhereItWas) {
    // The arrow starts at z 0; the enemy stands at z 5, on the way to z 10.
    struct Case {
        std::string name;
        std::function<void(GameObject& arrow)> move;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"moved while shown: swept through",
         [](GameObject& a) {
             // A plain change of position counts as motion, so the next step tests the whole way
             // from z 0 to z 10.
             a.transform().SetPosition({0, 0, 10});
         },
         true},
        {"moved while hidden, as a pool reuses it",
         [](GameObject& a) {
             // The order matters: the move happens while the arrow is hidden, so when it is shown
             // again it starts from z 10 with no path behind it.
             a.SetActive(false);
             a.transform().SetPosition({0, 0, 10});
             a.SetActive(true);
         },
         false},
        {"placed while shown",
         [](GameObject& a) {
             a.transform().SetPosition({0, 0, 10});
             // Has to come after the move, because a move made later is swept, as the next case
             // shows.
             Teleported(a);
         },
         false},
        // Only the jump is a placement; the motion after it, back across the enemy, is swept.
        {"placed, then moved on",
         [](GameObject& a) {
             a.transform().SetPosition({0, 0, 10});
             Teleported(a);
             // At z 3 the arrow is 2 units short of the enemy, so the contact can only come from
             // the path between 10 and 3.
             a.transform().SetPosition({0, 0, 3});
         },
         true},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        GameObject& arrow = scene.Sphere("arrow", {0, 0, 0}, 0.05f);
        scene.Body(arrow, true);
        scene.Sphere("enemy", {0, 0, 5}, 0.3f, 6);
        // This step sees the arrow at z 0 and gives the next one a place to sweep from.
        scene.Frame();
        c.move(arrow);
        scene.Frame();
        EXPECT_EQ(scene.world.physics().ContactCount(), c.hit ? 1 : 0) << c.name;
    }
}

TEST(ContactEvents, DestroyingInsideAHookIsSafeAndSilencesTheDestroyed) {
    PhysicsScene scene;
    GameObject& arrow = scene.Sphere("arrow", {0, 0, 0}, 0.5f);
    scene.Body(arrow);
    arrow.AddComponent<DestroySelfOnContact>();
    // The inner faces of the two boxes lie at x 0.1 and -0.1, within the arrow's radius, so both
    // contacts begin in the same step.
    scene.Box("first", {0.6f, 0, 0}, Vector3::one(), 6);
    scene.Box("second", {-0.6f, 0, 0}, Vector3::one(), 6);
    scene.Frame();
    // The arrow asks to be destroyed in its own hook, yet the first box still hears of it by name
    // and layer, so the object has to stay usable until that contact is delivered.
    EXPECT_EQ(scene.Take(), (Lines{"arrow CollisionEnter first@6", "first CollisionEnter arrow@0"}))
        << "the arrow's second contact is dropped once it is destroyed";
    // The object is gone by the end of the frame in which it was destroyed.
    EXPECT_EQ(scene.world.Find("arrow"), nullptr);
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(scene.Take(), Lines{});
    EXPECT_EQ(scene.world.physics().ContactCount(), 0);
}

// Trap zones must hear the leader leave however the contact ends, even when a side is only disabled.
TEST(ContactEvents, ContactEndedByDisablingHidingOrDestroyingRaisesTheExit) {
    struct Case {
        std::string name;
        void (*end)(World&, GameObject& leader, GameObject& zone);
        Lines expected;
    };
    // Who hears the exit depends on what ended the contact. An object that is still active hears
    // it even if its collider or body was disabled, while a hidden or destroyed one hears nothing
    // and the other side alone is told. Disabling the leader's body ends the contact because no
    // body is left on either side.
    const std::vector<Case> cases = {
        {"zone collider disabled",
         [](World&, GameObject&, GameObject& zone) { zone.GetComponent<Collider>()->SetEnabled(false); },
         {"leader TriggerExit zone@11", "zone TriggerExit leader@0"}},
        {"zone hidden",
         [](World&, GameObject&, GameObject& zone) { zone.SetActive(false); },
         {"leader TriggerExit zone@11"}},
        {"zone destroyed",
         [](World& w, GameObject&, GameObject& zone) { w.Destroy(zone); },
         {"leader TriggerExit zone@11"}},
        {"leader hidden",
         [](World&, GameObject& leader, GameObject&) { leader.SetActive(false); },
         {"zone TriggerExit leader@0"}},
        {"leader's body disabled",
         [](World&, GameObject& leader, GameObject&) { leader.GetComponent<Rigidbody>()->SetEnabled(false); },
         {"leader TriggerExit zone@11", "zone TriggerExit leader@0"}},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        GameObject& leader = scene.Sphere("leader", {0, 0, 0}, 0.5f);
        scene.Body(leader);
        GameObject& zone = scene.Trigger("zone", {0, 0, 0}, {4, 4, 4}, 11);
        scene.Frame();
        // Drops the enter lines, so that the comparison below sees just what the ending raises.
        scene.Take();
        c.end(scene.world, leader, zone);
        scene.Frame();
        scene.Frame();
        EXPECT_EQ(scene.Take(), c.expected) << c.name;
    }
}

TEST(ContactEvents, FrozenTimeRunsNoPhysics) {
    PhysicsScene scene;
    GameObject& leader = scene.Sphere("leader", {0, 0, 0}, 0.5f);
    // Added directly, with its default settings, under which gravity pulls it down; the last check
    // relies on that.
    leader.AddComponent<Rigidbody>();
    scene.Trigger("zone", {0, 0, 0}, {4, 4, 4}, 11);
    // The leader overlaps the zone from the start, so silence here means that no step ran, not
    // that there was nothing to find.
    scene.world.time().timeScale = 0;
    scene.Frame(STEP_30);
    scene.Frame(STEP_30);
    EXPECT_EQ(scene.Take(), Lines{});
    EXPECT_EQ(leader.transform().position(), Vector3::zero()) << "gravity waits too";

    scene.world.time().timeScale = 1;
    scene.Frame(STEP_30);
    EXPECT_EQ(scene.Take(), (Lines{"leader TriggerEnter zone@11", "zone TriggerEnter leader@0"}));
    EXPECT_LT(leader.transform().position().y, 0);
}

// The body that carries a collider is kept between steps: it must be found again when bodies come and
// go and when the collider's object moves to another parent.
TEST(ContactEvents, TheCarryingBodyFollowsBodiesAndParents) {
    PhysicsScene scene;
    scene.Trigger("zone", {0, 0, 0}, {2, 2, 2}, 11);
    // Crowd, loose and model all stand at the origin, so the model stays in the zone throughout
    // and its carrying body is all that changes.
    GameObject& crowd = scene.Object("crowd", {0, 0, 0});
    GameObject& loose = scene.Object("loose", {0, 0, 0});
    GameObject& model = scene.Sphere("model", {0, 0, 0}, 0.5f);
    model.transform().SetParent(&crowd.transform());
    scene.Frame();
    EXPECT_EQ(scene.Take(), Lines{}) << "no body yet";

    // Physics has already run once and found no body for the model, so that earlier answer must
    // not be kept.
    Rigidbody& body = PhysicsScene::Body(crowd);
    scene.Frame();
    EXPECT_EQ(scene.Take(), (Lines{"zone TriggerEnter model@0", "model TriggerEnter zone@11",
                                   "crowd TriggerEnter zone@11"}));
    body.SetEnabled(false);
    scene.Frame();
    // Two lines, not three: crowd no longer carries the model when the exit is raised, so it is
    // not told.
    EXPECT_EQ(scene.Take(), (Lines{"zone TriggerExit model@0", "model TriggerExit zone@11"}));
    body.SetEnabled(true);
    scene.Frame();
    EXPECT_EQ(scene.Take().size(), 3u) << "entered again, the body's object hearing it too";
    model.transform().SetParent(&loose.transform());
    scene.Frame();
    EXPECT_EQ(scene.Take(), (Lines{"zone TriggerExit model@0", "model TriggerExit zone@11"}))
        << "its new parent carries no body";
}

// A ball rolling over a mesh touches one triangle after another: the contact goes on, with one enter,
// until the ball leaves the surface. A wall at the far end keeps the mesh's box tall, so that the ball
// lifted off the road is still tested against it.
TEST(ContactEvents, AContactWithAMeshGoesOnFromTriangleToTriangle) {
    PhysicsScene scene;
    GameObject& ground = scene.Object("ground", {0, 0, 0});
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    // Nine rows of two vertices: the vertex at row z and side x gets index 2 * z + x, which the
    // triangles below rely on.
    for (int z = 0; z <= 8; ++z)
        for (int x = 0; x <= 1; ++x)
            vertices.push_back({static_cast<float>(x) - 0.5f, 0, static_cast<float>(z)});
    for (uint32_t z = 0; z < 8; ++z) {
        // a and b are the left vertices of this row and the next. For z = 1 they are 2 and 4,
        // giving triangles (2, 4, 5) and (2, 5, 3), both wound to face up.
        uint32_t a = 2 * z, b = a + 2;
        indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
    vertices.push_back({0, 2, 8});
    // Joins the last road row, vertices 16 and 17, to the new vertex 18 above it, which makes an
    // upright triangle at z 8.
    indices.insert(indices.end(), {16, 17, 18});
    ground.AddComponent<MeshCollider>().SetTriangles(vertices, indices);
    // With radius 0.2 at height 0.2 the ball just touches the road, which is enough for a contact.
    GameObject& ball = scene.Sphere("ball", {0, 0.2f, 0.5f}, 0.2f);
    PhysicsScene::Body(ball, true);
    auto& mover = ball.AddComponent<Mover>();
    mover.step = {0, 0, 0.3f};
    for (int frame = 0; frame < 24; ++frame) scene.Frame();  // to z = 7.7, over 16 triangles
    EXPECT_EQ(scene.Take(), (Lines{"ground CollisionEnter ball@0", "ball CollisionEnter ground@0"}));
    EXPECT_EQ(scene.world.physics().ContactCount(), 1);

    // Physics runs before the mover in a frame, and a step tests the whole path since the last one.
    mover.step = {0, 0.5f, 0};
    // The first step still sees the ball on the road, the second tests the path from y 0.2 to 0.7,
    // which starts there, and the third tests 0.7 to 1.2, which is clear of it. Fewer frames would
    // leave the contact alive.
    for (int frame = 0; frame < 3; ++frame) scene.Frame();
    EXPECT_EQ(scene.world.physics().ContactCount(), 0) << "off the road, short of the wall";
    mover.step = {0, -0.75f, 0};
    // The steps test y 1.2 to 1.7, then 1.7 to 0.95, then 0.95 to 0.2, and the last one reaches
    // the road.
    for (int frame = 0; frame < 3; ++frame) scene.Frame();
    EXPECT_EQ(scene.Take(), (Lines{"ground CollisionEnter ball@0", "ball CollisionEnter ground@0"}))
        << "back on it: a new contact";
}
