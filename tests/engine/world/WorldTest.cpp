/*
 * Pins down the life cycle of a world's objects: when component hooks run, when destroyed things
 * vanish, and how searches, delayed calls, game time and scene loads behave. Most tests attach a
 * component that writes its hooks into a journal, drive the world with explicit frame lengths and
 * compare the journal with the exact expected sequence. The journal is held by reference and is
 * still written to while the world is torn down, so it has to be declared before the world.
 */
#include "engine/world/World.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <string>
#include <vector>

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::World;

namespace {

// Writes every hook it sees into a shared journal as "name:Hook".
class Recorder : public Component {
public:
    // The label tells apart the entries of several recorders sharing one journal. The default
    // order of 0 lies between the negative and positive orders used below.
    Recorder(std::vector<std::string>& journal, std::string label, int order = 0)
        : journal_(journal), label_(std::move(label)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnUpdate() override { Note("Update"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

    // Untouched by the hooks, so a test can see that data set during construction is kept.
    int value = 0;

private:
    void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string label_;
    int order_;
};

}  // namespace

TEST(World, HooksRunInFrameOrder) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    GameObject& a = world.CreateGameObject("a");
    // On a shown object OnCreate and OnEnable run inside this call; OnStart waits for the first
    // frame.
    a.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Create", "a:Enable"}));
    world.Frame(0.1f);
    world.Frame(0.1f);
    Ref<GameObject> ref = &a;
    world.Destroy(a);
    EXPECT_TRUE(ref) << "gone only at the end of the frame";
    EXPECT_FALSE(world.Find("a")) << "but no longer found";
    // This third frame adds no update: a destroyed object is no longer updated, and OnDisable
    // comes before OnDestroy.
    world.Frame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Create", "a:Enable", "a:Start", "a:Update", "a:Update",
                                                 "a:Disable", "a:Destroy"}));
    EXPECT_FALSE(world.Find("a"));
}

TEST(World, StartsFollowExecutionOrderThenCreationOrder) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    // Created in the opposite of the expected order at both ends: orders 5, -1 and 0 must start as
    // -1, 0, 5.
    world.CreateGameObject("late").AddComponent<Recorder>(journal, "late", 5);
    world.CreateGameObject("first").AddComponent<Recorder>(journal, "first", -1);
    world.CreateGameObject("plain").AddComponent<Recorder>(journal, "plain");
    journal.clear();
    world.Frame(0);
    // The first three entries are enough because all starts come before the first update of the
    // frame; an update among them would fail the comparison.
    std::vector<std::string> starts(journal.begin(), journal.begin() + 3);
    EXPECT_EQ(starts, (std::vector<std::string>{"first:Start", "plain:Start", "late:Start"}));
}

TEST(World, ObjectsCreatedDuringStartStartInTheSamePass) {
    struct Spawner : Component {
        // A pointer, set after AddComponent has returned. That is early enough, as OnStart reads
        // it only once a frame runs.
        std::vector<std::string>* journal;
        void OnStart() override { world().CreateGameObject("child").AddComponent<Recorder>(*journal, "child"); }
    };
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    world.CreateGameObject("spawner").AddComponent<Spawner>().journal = &journal;
    world.Frame(0);
    // The child is made in the middle of the start pass, yet it gets both its start and its first
    // update in that same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Create", "child:Enable", "child:Start", "child:Update"}));
}

TEST(World, HiddenObjectsWaitForTheirFirstShow) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    // Hidden before the component is added; otherwise AddComponent would run OnCreate at once. The
    // child's own switch stays on, and only its parent hides it.
    parent.SetActive(false);
    child.AddComponent<Recorder>(journal, "child");
    world.Frame(0);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);  // runs the hooks inside the call
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Create", "child:Enable"}));
    // OnDisable also runs inside the call. No frame passed while the child was shown, so it was
    // never started.
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "child:Disable");
}

TEST(World, DisabledComponentIsCreatedButNotUpdated) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    GameObject& o = world.CreateGameObject("o");
    // Hiding the object first gives time to disable the component before its first show. On a
    // shown object, AddComponent would already have run OnEnable.
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(journal, "r");
    r.SetEnabled(false);
    o.SetActive(true);
    world.Frame(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Create"}));
    // The start was put off, not lost: it comes with the first frame in which the component is
    // enabled.
    r.SetEnabled(true);
    world.Frame(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Create", "r:Enable", "r:Start", "r:Update"}));
}

TEST(World, ConstructionHoldsHooksUntilTheTreeIsBuilt) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    // The builder is called by Instantiate, which holds hooks back while it runs. The check inside
    // it shows that neither recorder has been told anything yet.
    world.templates().Register("Thing", [&](World& w, engine::Transform* parent) -> GameObject& {
        GameObject& root = w.CreateGameObject("Thing", parent);
        auto& r = root.AddComponent<Recorder>(journal, "root");
        r.value = 42;  // set before any hook runs
        w.CreateGameObject("Part", &root.transform()).AddComponent<Recorder>(journal, "part");
        EXPECT_TRUE(journal.empty());
        return root;
    });
    GameObject& thing = world.Instantiate("Thing");
    // Held hooks are released object by object, parent first: the root is created and enabled
    // before the part is created.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:Create", "root:Enable", "part:Create", "part:Enable"}));
    EXPECT_EQ(thing.GetComponent<Recorder>()->value, 42);
    // An unknown template name reaches the caller as an exception and is not turned into an empty
    // result.
    EXPECT_THROW(world.Instantiate("Nothing"), std::out_of_range);
}

TEST(World, ReferencesReadEmptyOnceDestroyed) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    // One reference each to a component, an object and a transform, since all three must read
    // empty when an ancestor is destroyed.
    Ref<Recorder> recorder = &child.AddComponent<Recorder>(journal, "r");
    Ref<GameObject> childRef = &child;
    Ref<engine::Transform> transformRef = &child.transform();
    world.Destroy(parent);
    // Destruction waits for the end of the frame, so code still running in this frame can go on
    // using what it holds.
    EXPECT_TRUE(recorder);
    world.Frame(0);
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(recorder.Get(), nullptr);
}

TEST(World, NumbersItsObjectsAndComponentsInTheOrderTheyJoin) {
    std::vector<std::string> journal;  // outlives the worlds, whose end runs the destroy hooks
    World first;
    GameObject& a = first.CreateGameObject("a");
    Recorder& r = a.AddComponent<Recorder>(journal, "r");
    World second;  // numbers from 1, whatever another world has made
    GameObject& b = second.CreateGameObject("b");
    GameObject& c = first.CreateGameObject("c");
    // Objects and components draw from one counter per world: the object takes 1, its recorder 2
    // and the next object 3, although the other world made an object in between.
    EXPECT_EQ(a.GetInstanceID(), 1);
    EXPECT_EQ(r.GetInstanceID(), 2);
    EXPECT_EQ(c.GetInstanceID(), 3);
    EXPECT_EQ(b.GetInstanceID(), 1);
    Recorder alone(journal, "alone");
    EXPECT_EQ(alone.GetInstanceID(), 0);  // on no world
}

TEST(World, FindFirstActiveSkipsHiddenAndDisabled) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    // The hidden and the disabled recorder are made before the wanted one, so a search that
    // skipped neither would return the wrong one.
    GameObject& hidden = world.CreateGameObject("hidden");
    hidden.AddComponent<Recorder>(journal, "hidden");
    hidden.SetActive(false);
    world.CreateGameObject("disabled").AddComponent<Recorder>(journal, "disabled").SetEnabled(false);
    GameObject& shown = world.CreateGameObject("shown");
    shown.tag = "Player";
    auto& wanted = shown.AddComponent<Recorder>(journal, "shown");
    EXPECT_EQ(world.FindFirstActive<Recorder>(), &wanted);
    EXPECT_EQ(world.FindWithTag("Player"), &shown);
    // With true the search counts the hidden and the disabled recorder as well.
    EXPECT_EQ(world.FindAll<Recorder>(true).size(), 3u);
}

TEST(World, DelayedCallsRunOnGameTimeByName) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    auto& owner = world.CreateGameObject("o").AddComponent<Recorder>(journal, "o");
    std::vector<std::string> calls;
    owner.Schedule("A", 1.0f, [&] { calls.push_back("A"); });
    owner.Schedule("B", 0.5f, [&] { calls.push_back("B"); });
    owner.Schedule("C", 0.5f, [&] { calls.push_back("C"); });
    EXPECT_TRUE(owner.IsScheduled("C"));
    owner.CancelScheduled("C");
    EXPECT_FALSE(owner.IsScheduled("C"));

    world.time().timeScale = 0;
    // Ten unscaled seconds pass, far more than the longest delay of one second.
    for (int i = 0; i < 100; ++i) world.Frame(0.1f);
    EXPECT_TRUE(calls.empty()) << "frozen time holds delayed calls";

    world.time().timeScale = 1;
    // At 0.6 s of game time only B (0.5) is due; the next frame reaches 1.2 s and brings A (1.0).
    // B is not repeated, and the cancelled C never runs.
    world.Frame(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    world.Frame(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
}

TEST(World, DelayedCallsDieWithTheirComponent) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    GameObject& o = world.CreateGameObject("o");
    auto& owner = o.AddComponent<Recorder>(journal, "o");
    int runs = 0;
    owner.Schedule("X", 0.1f, [&] { ++runs; });
    // Cancels from inside a running call, then still uses its captures, so the callable must stay
    // alive until it returns. X counts 1, Y counts 2 and Z is dropped.
    owner.Schedule("Y", 0.1f, [&] { owner.CancelAllScheduled(); ++runs; });
    owner.Schedule("Z", 0.1f, [&] { ++runs; });
    world.Frame(0.2f);
    EXPECT_EQ(runs, 2) << "Y cancels Z although both were due";

    owner.Schedule("X", 0.1f, [&] { ++runs; });
    world.Destroy(o);
    // This frame is long enough to make X due, but its component's object was destroyed first. The
    // second frame shows that nothing was left waiting.
    world.Frame(0.2f);
    world.Frame(0.2f);
    EXPECT_EQ(runs, 2);
}

TEST(World, TimeScaleAndGameTime) {
    World world;
    world.Frame(0.5f);
    world.time().timeScale = 0;
    world.Frame(10.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 10.0f);
    world.time().timeScale = 2;
    world.Frame(0.25f);
    // Scaled time adds up to 0.5 * 1 + 10 * 0 + 0.25 * 2 = 1, while unscaled time is 0.5 + 10 +
    // 0.25 = 10.75.
    EXPECT_FLOAT_EQ(world.time().timeSinceLevelLoad, 1.0f);
    EXPECT_DOUBLE_EQ(world.time().unscaledTime, 10.75);
}

TEST(World, SceneLoadKeepsOnlyPersistentObjects) {
    std::vector<std::string> journal;  // outlives the world, whose end runs the destroy hooks
    World world;
    int builds = 0;
    world.RegisterScene("Scene", [&](World& w) {
        ++builds;
        w.CreateGameObject("scenery").AddComponent<Recorder>(journal, "scenery");
    });
    GameObject& keeper = world.CreateGameObject("keeper");
    GameObject& kept = world.CreateGameObject("kept child", &keeper.transform());
    world.DontDestroyOnLoad(kept);  // keeps its whole tree
    world.CreateGameObject("old");

    world.LoadScene("Scene");
    EXPECT_EQ(builds, 0) << "loads at the end of the frame";
    world.Frame(1.0f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(world.SceneName(), "Scene");
    // The frame lasted a second, but the load at its end sets the level's clock back to zero.
    EXPECT_FLOAT_EQ(world.time().timeSinceLevelLoad, 0);
    EXPECT_TRUE(world.Find("keeper"));
    EXPECT_TRUE(world.Find("kept child"));
    EXPECT_FALSE(world.Find("old"));
    EXPECT_TRUE(world.Find("scenery"));

    // Loading the scene that is already running rebuilds it: the old scenery is destroyed once and
    // exactly one new recorder remains.
    world.LoadScene("Scene");
    world.Frame(0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scenery:Destroy"), 1);
    EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
}

TEST(World, DestroyingTheWorldRunsDestroyHooks) {
    std::vector<std::string> journal;
    {
        World world;
        world.CreateGameObject("o").AddComponent<Recorder>(journal, "o");
    }
    EXPECT_EQ(journal.back(), "o:Destroy");
}

TEST(World, AFailingHookIsLoggedAndTheFrameGoesOn) {
    struct Broken : Component {
        void OnCreate() override { throw std::runtime_error("no template 'Ghost'"); }
        void OnUpdate() override { throw std::runtime_error("bad update"); }
    };
    struct Counter : Component {
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    // Made before the first failure, so that it catches the message of OnCreate too.
    engine::LogCapture log;
    World world;
    // OnCreate throws when the held hooks are released; the exception is logged and does not leave
    // Construct.
    world.Construct([&] { world.CreateGameObject("broken").AddComponent<Broken>(); });
    auto& counter = world.CreateGameObject("fine").AddComponent<Counter>();
    // The broken component is still updated after its failed OnCreate, which gives the second
    // message, and the component added after it gets its update all the same.
    world.Frame(0.1f);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_TRUE(log.Contains("Broken.OnCreate of 'broken' failed: no template 'Ghost'"));
    EXPECT_TRUE(log.Contains("Broken.OnUpdate of 'broken' failed: bad update"));
}
