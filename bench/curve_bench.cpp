// Path queries that run every frame for every object on the track, and the rebuild after loading.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointGroup.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::Vector3;
using Marrowby::Quillon::BezierCurve;
using Marrowby::Quillon::Curve3D;
using Marrowby::Quillon::PointGroup;

constexpr int kSegments = 100;

// A winding, climbing and falling track of 100 smooth segments on a moved and turned object.
struct Track {
    engine::World world;
    Curve3D* curve = nullptr;
    std::vector<float> distances;

    Track() {
        engine::GameObject& go = world.CreateGameObject("Track");
        go.transform().SetPosition({5, 1, -3});
        go.transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
        curve = &go.AddComponent<Curve3D>();
        BezierCurve& path = *curve->positionCurve;
        for (int i = 0; i <= kSegments; ++i) {
            auto group = std::make_unique<PointGroup>(true, *curve, &path);
            float s = static_cast<float>(i);
            group->position = {8 * std::sin(s * 0.7f) + s * 0.5f, 2 * std::sin(s * 0.3f), s * 4};
            path.PointGroups.push_back(std::move(group));
        }
        path.RegenSegmentIndicies();
        path.automaticTangents = true;
        path.Recalculate();

        std::mt19937 random(7);
        std::uniform_real_distribution<float> along(0, curve->CurveLength());
        for (int i = 0; i < 4096; ++i) distances.push_back(along(random));
    }
};

void BM_Curve3D_GetPointAtDistanceAlongCurve(benchmark::State& state) {
    Track track;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(track.curve->GetPointAtDistanceAlongCurve(track.distances[i]));
        i = (i + 1) % track.distances.size();
    }
}
BENCHMARK(BM_Curve3D_GetPointAtDistanceAlongCurve);

void BM_BezierCurve_GetPointAtDistance(benchmark::State& state) {
    Track track;
    const BezierCurve& path = *track.curve->positionCurve;
    const bool needsTangent = state.range(0) != 0;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPointAtDistance(track.distances[i], needsTangent));
        i = (i + 1) % track.distances.size();
    }
}
BENCHMARK(BM_BezierCurve_GetPointAtDistance)->Arg(1)->Arg(0)->ArgName("needsTangent");

void BM_BezierCurve_Recalculate(benchmark::State& state) {
    Track track;
    BezierCurve& path = *track.curve->positionCurve;
    for (auto _ : state) benchmark::DoNotOptimize(path.Recalculate());
}
BENCHMARK(BM_BezierCurve_Recalculate)->Unit(benchmark::kMicrosecond);

}  // namespace
