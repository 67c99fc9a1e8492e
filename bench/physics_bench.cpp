// One physics step of a level in full swing: a crowd running on a long track mesh past gates and trap
// zones, arrows flying at an enemy crowd. The step must stay near linear in the number of colliders.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/world/World.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float TRACK_LENGTH = 400;
constexpr float STEP = 1.0f / 30;

// A flat road of quads, 11 wide, along +z.
void SetRoad(engine::MeshCollider& road) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    const int across = 11, along = static_cast<int>(TRACK_LENGTH);
    for (int z = 0; z <= along; ++z)
        for (int x = 0; x <= across; ++x)
            vertices.push_back({static_cast<float>(x) - 5.5f, 0, static_cast<float>(z)});
    for (int z = 0; z < along; ++z)
        for (int x = 0; x < across; ++x) {
            uint32_t a = z * (across + 1) + x, b = a + across + 1;
            triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    road.SetTriangles(std::move(vertices), std::move(triangles));
}

// `colliders` spread as in a level: a fifth of them gates and traps, the rest archers, enemies and
// arrows, each with a kinematic body that the benchmark moves every step.
struct Level {
    engine::World world;
    std::vector<GameObject*> runners;
    std::vector<GameObject*> arrows;

    explicit Level(int colliders) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> lateral(-5, 5), along(0, TRACK_LENGTH);
        SetRoad(world.CreateGameObject("road").AddComponent<engine::MeshCollider>());
        for (int i = 0; i < colliders; ++i) {
            GameObject& o = world.CreateGameObject("o");
            o.transform().SetPosition({lateral(random), 1, along(random)});
            int kind = i % 10;
            if (kind < 2) {
                auto& zone = o.AddComponent<engine::BoxCollider>();
                zone.SetSize({5.16f, 3, 0.5f});
                zone.isTrigger = true;
                continue;
            }
            engine::Rigidbody& body = o.AddComponent<engine::Rigidbody>();
            body.isKinematic = true;
            if (kind < 9) {
                auto& capsule = o.AddComponent<engine::CapsuleCollider>();
                capsule.SetRadius(0.3f);
                runners.push_back(&o);
            } else {
                o.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
                arrows.push_back(&o);
            }
        }
    }

    // Back and forth, one second each way, so that every iteration meets the same crowding.
    void Advance() {
        float way = (steps++ / 30) % 2 == 0 ? 1.0f : -1.0f;
        for (GameObject* o : runners) o->transform().Translate({0, 0, way * 8 * STEP});
        for (GameObject* o : arrows) o->transform().Translate({0, 0, way * 1.2f});
    }
    int steps = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        level.Advance();
        level.world.physics().Step(level.world, STEP);
        benchmark::DoNotOptimize(level.world.physics().ContactCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->RangeMultiplier(2)->Range(125, 2000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
