/*
 * Takes a curve's mesh from request to display through a real background thread and checks what
 * reaches the filter and the collider. A request hands the thread a snapshot of the settings and
 * raises a waiting flag; stepping world frames collects the result and lowers the flag again.
 * Several tests change a setting during or after that wait and then inspect the display mesh. Two
 * tests poll the thread manager themselves, to see its queue and its restart without the component
 * in between.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "curve/mesh/MeshGeneratorThreadManager.h"
#include "curve/mesh/TextureGenerationMode.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "tests/curve/mesh/MeshFixture.h"

namespace {

using namespace curve_test;
using Marrowby::Quillon::MeshGeneratorThreadManager;
using Marrowby::Quillon::TextureGenerationMode;

constexpr float FRAME = 1.0f / 30;

// A track object in a world: the curve with a mesh filter, renderer and collider, on the ten-unit path.
struct MeshPipeline : ::testing::Test {
    // Declared first: the references below are bound in declaration order and refer to objects
    // made by this world.
    engine::World world;
    engine::GameObject& track = world.CreateGameObject("Track");
    Curve3D& curve = track.AddComponent<Curve3D>();
    engine::MeshFilter& filter = track.AddComponent<engine::MeshFilter>();
    engine::MeshCollider& collider = track.AddComponent<engine::MeshCollider>();

    void SetUp() override {
        track.AddComponent<engine::MeshRenderer>();
        OpenTen(curve);
    }

    // Steps frames until the pending result has been collected; false when the deadline passes first.
    bool FramesUntilCollected() {
        // Generation runs on another thread, so the number of frames needed varies. The limit
        // turns a result that never comes into a failed test instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (curve.meshPipeline.isWaitingForMeshResults) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.Frame(FRAME);
            if (curve.meshPipeline.isWaitingForMeshResults)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    size_t VertexCount() const { return filter.mesh ? filter.mesh->vertices().size() : 0; }
};

TEST_F(MeshPipeline, TheFirstRequestStartsTheThreadAndTheResultReachesFilterAndCollider) {
    MeshGeneratorThreadManager& generator = MeshGeneratorThreadManager::Of(world);
    // Looking the manager up must not start the thread; the request below does.
    ASSERT_FALSE(generator.IsThreadRunning()) << "a new world has no thread yet";
    curve.RequestMeshUpdate();
    EXPECT_TRUE(generator.IsThreadRunning());
    EXPECT_TRUE(curve.meshPipeline.isWaitingForMeshResults);
    ASSERT_TRUE(FramesUntilCollected());

    ASSERT_TRUE(curve.meshPipeline.displayMesh);
    EXPECT_EQ(filter.mesh, curve.meshPipeline.displayMesh);
    EXPECT_EQ(collider.vertices(), curve.meshPipeline.displayMesh->vertices());
    EXPECT_EQ(collider.indices(), curve.meshPipeline.displayMesh->AllTriangles());
    EXPECT_EQ(curve.meshPipeline.displayMeshCreatorId, curve.GetInstanceID());
    const engine::Mesh& mesh = *curve.meshPipeline.displayMesh;
    // Ten units at a spacing of 0.25 give 40 gaps and 41 rings. 656 is 2 * 41 * 8, two surfaces
    // with eight points a ring; 164 is 4 * 41 and 32 is 4 * 8.
    EXPECT_EQ(mesh.vertices().size(), 656u + 164 + 32);
    EXPECT_EQ(mesh.subMeshCount(), 4);
    // 40 gaps, 7 quads between 8 points and 2 triangles a quad make 560.
    EXPECT_EQ(mesh.GetTriangles(0).size(), 560u * 3);
    EXPECT_EQ(mesh.uv().size(), mesh.vertices().size());
    EXPECT_EQ(mesh.colors32().size(), mesh.vertices().size());
    EXPECT_EQ(mesh.normals().size(), mesh.vertices().size());
}

TEST_F(MeshPipeline, RequestsWhileWaitingCollapseIntoOneFollowUp) {
    curve.RequestMeshUpdate();
    curve.ringPointCount = 4;  // only a later snapshot sees this
    curve.RequestMeshUpdate();
    curve.RequestMeshUpdate();
    // The first request is already under way, so the later two leave one shared wish behind
    // instead of queueing two generations.
    EXPECT_TRUE(curve.meshPipeline.wantsUpdate);
    ASSERT_TRUE(FramesUntilCollected());
    // The frame that collected the first result cleared the waiting flag and kept the wish.
    EXPECT_EQ(VertexCount(), 656u + 164 + 32);
    EXPECT_TRUE(curve.meshPipeline.wantsUpdate);

    world.Frame(FRAME);  // issues the one follow-up
    EXPECT_FALSE(curve.meshPipeline.wantsUpdate);
    ASSERT_TRUE(FramesUntilCollected());
    // With four points a ring the first and last terms halve: 328 + 164 + 16 = 508, against 852
    // before. The follow-up therefore took a new snapshot.
    EXPECT_EQ(VertexCount(), 2u * 41 * 4 + 164 + 16);
    const uint64_t version = curve.meshPipeline.displayMesh->version();
    // Had the extra requests been counted one by one, these frames would issue another generation
    // and raise the waiting flag or the version.
    for (int i = 0; i < 5; ++i) world.Frame(FRAME);
    EXPECT_FALSE(curve.meshPipeline.isWaitingForMeshResults);
    EXPECT_EQ(curve.meshPipeline.displayMesh->version(), version);
}

TEST_F(MeshPipeline, SwitchingToNoMeshWhileGeneratingEmptiesTheDisplayMesh) {
    curve.RequestMeshUpdate();
    curve.type = MeshGenerationMode::NoMesh;  // with no display mesh yet, the result changes nothing
    ASSERT_TRUE(FramesUntilCollected());
    EXPECT_FALSE(curve.meshPipeline.displayMesh);

    curve.type = MeshGenerationMode::HollowTube;
    curve.RequestMeshUpdate();
    ASSERT_TRUE(FramesUntilCollected());
    ASSERT_GT(VertexCount(), 0u);
    // This time a mesh is on display when the mode changes. The late tube result must not appear,
    // and the old mesh must not linger either.
    curve.RequestMeshUpdate();
    curve.type = MeshGenerationMode::NoMesh;
    ASSERT_TRUE(FramesUntilCollected());
    EXPECT_EQ(VertexCount(), 0u);
}

TEST_F(MeshPipeline, AFailedGenerationIsLoggedAndKeepsThePreviousMesh) {
    curve.RequestMeshUpdate();
    ASSERT_TRUE(FramesUntilCollected());
    const auto shown = curve.meshPipeline.displayMesh;
    const uint64_t version = shown->version();

    engine::LogCapture log;
    // The generator does not handle mode 0, so the request is accepted and the generation fails.
    // The wait must end all the same.
    curve.backTextureLayer.settings.textureGenMode = TextureGenerationMode(0);
    curve.RequestMeshUpdate();
    ASSERT_TRUE(FramesUntilCollected());
    EXPECT_TRUE(log.Contains("TextureGenerationMode '0' is not yet supported"));
    // Same object and same version mean nothing was written to it. With the wish down as well, a
    // failing setting is not retried frame after frame.
    EXPECT_EQ(curve.meshPipeline.displayMesh, shown);
    EXPECT_EQ(shown->version(), version);
    EXPECT_FALSE(curve.meshPipeline.wantsUpdate);
}

TEST_F(MeshPipeline, AMeshMadeByAnotherComponentIsNeverOverwritten) {
    auto copied = std::make_shared<engine::Mesh>();
    copied->SetVertices({{1, 2, 3}});
    curve.meshPipeline.displayMesh = copied;
    // An id other than the component's own marks the mesh as someone else's. The update has to
    // make a new mesh, because writing into this one would change it for its other users.
    curve.meshPipeline.displayMeshCreatorId = curve.GetInstanceID() + 1;
    curve.RequestMeshUpdate();
    ASSERT_TRUE(FramesUntilCollected());
    EXPECT_NE(curve.meshPipeline.displayMesh, copied);
    EXPECT_EQ(filter.mesh, curve.meshPipeline.displayMesh);
    EXPECT_EQ(copied->vertices().size(), 1u);
}

TEST_F(MeshPipeline, ChannelsThatDoNotMatchTheVerticesAreLogged) {
    curve.type = MeshGenerationMode::Mesh;
    curve.meshToTile = StripTile(false);
    engine::LogCapture log;
    curve.RequestMeshUpdate();
    ASSERT_TRUE(FramesUntilCollected());
    // The tile has 6 vertices and no uvs. The mismatch is reported, yet the mesh is still shown.
    EXPECT_TRUE(log.Contains("Expected 6 uvs, but got 0"));
    EXPECT_FALSE(log.Contains("colors"));
    EXPECT_EQ(VertexCount(), 6u);
    EXPECT_EQ(curve.meshPipeline.displayMesh->normals().size(), 6u);  // computed from the triangles
}

TEST_F(MeshPipeline, AnUncollectedResultIsKeptAndANewerOneDropped) {
    MeshGeneratorThreadManager::Of(world).AddMeshGenerationRequest(curve);
    curve.ringPointCount = 4;
    // Going to the manager directly skips the component's waiting flag, which would have folded
    // this second request into a wish.
    MeshGeneratorThreadManager::Of(world).AddMeshGenerationRequest(curve);
    // Requests are generated in order: once a later one is done, both of these are.
    Curve3D& marker = world.CreateGameObject("Marker").AddComponent<Curve3D>();
    marker.RequestMeshUpdate();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::unique_ptr<MeshGeneratorOutput> output;
    // No frames are stepped here, so the components do not collect their results and the test can
    // take them itself.
    while (!MeshGeneratorThreadManager::Of(world).GetMeshResults(marker, output)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(MeshGeneratorThreadManager::Of(world).GetMeshResults(curve, output));
    ASSERT_TRUE(output);
    // 852 vertices belong to the eight-point snapshot; the four-point result was dropped, so the
    // next call finds nothing.
    EXPECT_EQ(output->vertices.size(), 656u + 164 + 32);
    EXPECT_FALSE(MeshGeneratorThreadManager::Of(world).GetMeshResults(curve, output));
}

TEST_F(MeshPipeline, EachWorldHasItsOwnThreadWhichAShutdownStopsAndTheNextRequestRestarts) {
    MeshGeneratorThreadManager& generator = MeshGeneratorThreadManager::Of(world);
    EXPECT_EQ(&MeshGeneratorThreadManager::Of(world), &generator);
    {
        engine::World other;
        Curve3D& elsewhere = other.CreateGameObject("Track").AddComponent<Curve3D>();
        OpenTen(elsewhere);
        elsewhere.RequestMeshUpdate();
        EXPECT_TRUE(MeshGeneratorThreadManager::Of(other).IsThreadRunning());
        EXPECT_FALSE(generator.IsThreadRunning());
    }  // its world gone, that thread is joined

    generator.AddMeshGenerationRequest(curve);
    // The request just queued may or may not have been generated by now. Either way the thread
    // must stop, and a later request must start it again.
    generator.Shutdown();
    EXPECT_FALSE(generator.IsThreadRunning());
    generator.AddMeshGenerationRequest(curve);
    EXPECT_TRUE(generator.IsThreadRunning());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::unique_ptr<MeshGeneratorOutput> output;
    while (!generator.GetMeshResults(curve, output)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(output);
}

TEST(MeshDensity, RingSpacingByDensity) {
    struct Case {
        float density, spacing;
    };
    // The spacing is 10 / density with a cap of 100: 40 gives 0.25, while 0.05 would give 200 and
    // is cut. Zero and negative densities get the cap too, which avoids a division by zero.
    for (const Case& c :
         {Case{40, 0.25f}, Case{1, 10}, Case{0.1f, 100}, Case{0.05f, 100}, Case{0, 100}, Case{-3, 100}})
        EXPECT_FLOAT_EQ(Curve3D::DensityToDistance(c.density), c.spacing) << c.density;
    Curve3D curve;
    EXPECT_FLOAT_EQ(curve.GetVertexDensityDistance(), 0.25f);
}

}  // namespace
