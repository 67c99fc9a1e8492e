// Path queries that run every frame for every object on the track, and the rebuild after loading.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/reference/PlainCurveQueries.h"
#include "curve/geometry/BezierCurve.h"
#include "curve/geometry/ClosestPointOnCurve.h"
#include "curve/geometry/ClosestPointOnCurveToLine.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointGroup.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"

namespace {

using engine::Vector3;
using Marrowby::Quillon::BezierCurve;
using Marrowby::Quillon::Curve3D;
using Marrowby::Quillon::PointGroup;

// A path of this many segments needs one point group more, hence the `<=` in the loop that builds
// it.
constexpr int SEGMENTS = 100;

// A winding, climbing and falling track of 100 smooth segments on a moved and turned object.
struct Track {
    engine::World world;
    // Points to a component on an object of `world`, so it must not be used after this Track is
    // gone.
    Curve3D* curve = nullptr;
    // Query distances in random order, so that consecutive queries seldom fall on neighbouring
    // parts of the track.
    std::vector<float> distances;

    Track() {
        engine::GameObject& go = world.CreateGameObject("Track");
        go.transform().SetPosition({5, 1, -3});
        go.transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
        curve = &go.AddComponent<Curve3D>();
        BezierCurve& path = *curve->positionCurve;
        path.PointGroups.clear();  // in place of the default path
        for (int i = 0; i <= SEGMENTS; ++i) {
            auto group = std::make_unique<PointGroup>(true, *curve, &path);
            float s = static_cast<float>(i);
            // Each point lies 4 further along z and drifts 0.5 along x, with sine waves on top: i
            // = 10 gives about (10.3, 0.28, 40).
            group->position = {8 * std::sin(s * 0.7f) + s * 0.5f, 2 * std::sin(s * 0.3f), s * 4};
            path.PointGroups.push_back(std::move(group));
        }
        // The groups were pushed straight into the list, so the indices are brought up to date
        // before Recalculate works on the path.
        path.RegenSegmentIndicies();
        // Set before Recalculate, because the points above were given positions but no tangents.
        path.automaticTangents = true;
        path.Recalculate();

        // The fixed seed gives every Track the same queries, which keeps the benchmarks comparable
        // between runs. The length is read only after Recalculate, as it depends on the finished
        // path.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> along(0, curve->CurveLength());
        for (int i = 0; i < 4096; ++i) distances.push_back(along(random));
    }

    // The track's points at the query distances, moved by `offset`.
    std::vector<Vector3> PointsBeside(Vector3 offset) const {
        // Keeps the order of `distances`, so points[i] belongs to distances[i]. The points come
        // from the path, not from the turned component, and the searches run on the path too, so
        // both use the same coordinates.
        std::vector<Vector3> points;
        for (float d : distances)
            points.push_back(curve->positionCurve->GetPointAtDistance(d, false).position + offset);
        return points;
    }
};

// Times `fast` and `plain` on the same queries in turn, in one run, so that their ratio holds on a busy
// machine. The reported time covers both; the counters give each per query and their ratio.
// The ratios are read as the medians of five runs, which a busy machine moves less than one run.
void MediansOfFive(benchmark::internal::Benchmark* benchmark) {
    // Reports the mean, median and spread of the repetitions in place of the single runs.
    benchmark->Repetitions(5)->ReportAggregatesOnly(true);
}

// Each iteration runs the whole batch through `fast`, then the same batch through `plain`. The
// clock is read only three times per iteration, so its cost is spread over the batch. Both
// callables must pass their results to DoNotOptimize, or the compiler may drop the work. They
// index prepared lists with q, so `queries` must not exceed the size of those lists.
template <class Fast, class Plain>
void CompareWithPlain(benchmark::State& state, size_t queries, Fast fast, Plain plain) {
    using Clock = std::chrono::steady_clock;
    double fastSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (size_t q = 0; q < queries; ++q) fast(q);
        const auto middle = Clock::now();
        for (size_t q = 0; q < queries; ++q) plain(q);
        const auto end = Clock::now();
        fastSeconds += std::chrono::duration<double>(middle - start).count();
        plainSeconds += std::chrono::duration<double>(end - middle).count();
    }
    // Turns total seconds into nanoseconds per query: 0.0256 s over 1,000 iterations of 256
    // queries gives 100 ns. It is worked out after the loop, when the iteration count is final.
    const double perQuery = 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(queries));
    state.counters["fast_ns"] = fastSeconds * perQuery;
    state.counters["plain_ns"] = plainSeconds * perQuery;
    // Both totals cover the same number of queries, so they divide directly; above 1 means `fast`
    // took less time.
    state.counters["x_faster"] = plainSeconds / fastSeconds;
}

void BM_Curve3D_GetPointAtDistanceAlongCurve(benchmark::State& state) {
    Track track;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(track.curve->GetPointAtDistanceAlongCurve(track.distances[i]));
        // Wraps to the first distance after 4,096 queries, since the library may choose far more
        // iterations than that.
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

void BM_BezierCurve_GetPointAtDistance_vsScan(benchmark::State& state) {
    Track track;
    const BezierCurve& path = *track.curve->positionCurve;
    const bool needsTangent = state.range(0) != 0;
    // Both sides get the first 256 distances in every iteration, so the ratio compares equal work.
    CompareWithPlain(
        state, 256,
        [&](size_t q) {
            benchmark::DoNotOptimize(path.GetPointAtDistance(track.distances[q], needsTangent));
        },
        [&](size_t q) {
            benchmark::DoNotOptimize(plain::PointAtDistance(path, track.distances[q], needsTangent));
        });
}
BENCHMARK(BM_BezierCurve_GetPointAtDistance_vsScan)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("needsTangent")
    ->Apply(MediansOfFive);

void BM_BezierCurve_GetDistanceAtSegmentIndexAndTime_vsScan(benchmark::State& state) {
    Track track;
    const BezierCurve& path = *track.curve->positionCurve;
    // The inverse query needs a segment and a time. They are worked out here, outside the timed
    // loop, and without tangents because only those two fields are used.
    std::vector<std::pair<int, float>> anchors;
    for (float d : track.distances) {
        const auto point = path.GetPointAtDistance(d, false);
        anchors.emplace_back(point.segmentIndex, point.time);
    }
    CompareWithPlain(
        state, 256,
        [&](size_t q) {
            benchmark::DoNotOptimize(
                path.GetDistanceAtSegmentIndexAndTime(anchors[q].first, anchors[q].second));
        },
        [&](size_t q) {
            benchmark::DoNotOptimize(
                plain::DistanceAtSegmentIndexAndTime(path, anchors[q].first, anchors[q].second));
        });
}
BENCHMARK(BM_BezierCurve_GetDistanceAtSegmentIndexAndTime_vsScan)->Apply(MediansOfFive);

void BM_BezierCurve_Recalculate(benchmark::State& state) {
    Track track;
    BezierCurve& path = *track.curve->positionCurve;
    // No point moves between iterations, so each rebuild starts from the same positions.
    for (auto _ : state) benchmark::DoNotOptimize(path.Recalculate());
}
BENCHMARK(BM_BezierCurve_Recalculate)->Unit(benchmark::kMicrosecond);

// The nearest track point to points scattered around the 100-segment track, as the camera asks every frame.
void BM_ClosestPointOnCurve_GetClosestPoint(benchmark::State& state) {
    Track track;
    const BezierCurve& path = *track.curve->positionCurve;
    // The offset is about 1.16 long, so the nearest track point is never farther away than that.
    const std::vector<Vector3> points = track.PointsBeside({0.5f, 1, -0.3f});
    size_t i = 0;
    for (auto _ : state) {
        int segment = 0;
        float time = 0;
        Marrowby::Quillon::ClosestPointOnCurve::GetClosestPoint(path, points[i], segment, time);
        benchmark::DoNotOptimize(segment);
        benchmark::DoNotOptimize(time);
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_ClosestPointOnCurve_GetClosestPoint)->Unit(benchmark::kMicrosecond);

void BM_ClosestPointOnCurve_GetClosestPoint_vsFullSearch(benchmark::State& state) {
    Track track;
    const BezierCurve& path = *track.curve->positionCurve;
    const std::vector<Vector3> points = track.PointsBeside({0.5f, 1, -0.3f});
    int segment = 0;
    float time = 0;
    // Batches are 64 queries here instead of 256; the counters divide by the batch size, so they
    // stay per query.
    CompareWithPlain(
        state, 64,
        [&](size_t q) {
            Marrowby::Quillon::ClosestPointOnCurve::GetClosestPoint(path, points[q], segment, time);
            benchmark::DoNotOptimize(time);
        },
        [&](size_t q) {
            plain::ClosestPoint(path, points[q], segment, time);
            benchmark::DoNotOptimize(time);
        });
}
BENCHMARK(BM_ClosestPointOnCurve_GetClosestPoint_vsFullSearch)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(MediansOfFive);

// The track point nearest to a ray, as a tap on the screen asks.
void BM_ClosestPointOnCurveToLine_vsFullSearch(benchmark::State& state) {
    Track track;
    const BezierCurve& path = *track.curve->positionCurve;
    // The rays start 20 above the track and 5 behind it. Following `down` 20 times moves (2, -20,
    // 4), which ends 2 across and 1 behind the original track point, so each ray passes close to
    // the track.
    const std::vector<Vector3> points = track.PointsBeside({0, 20, -5});
    const Vector3 down(0.1f, -1, 0.2f);
    int segment = 0;
    float time = 0;
    CompareWithPlain(
        state, 64,
        [&](size_t q) {
            // The line is given by two points on it, not by a point and a direction, hence the sum
            // in the second argument.
            Marrowby::Quillon::ClosestPointOnCurveToLine::GetClosestPointToLine(
                path, points[q], points[q] + down, segment, time, nullptr);
            benchmark::DoNotOptimize(time);
        },
        [&](size_t q) {
            plain::ClosestPointToLine(path, points[q], points[q] + down, segment, time, nullptr);
            benchmark::DoNotOptimize(time);
        });
}
BENCHMARK(BM_ClosestPointOnCurveToLine_vsFullSearch)->Unit(benchmark::kMicrosecond)->Apply(MediansOfFive);

// A size profile with a keyframe on every segment, read the way the mesh generator reads it: the
// searched lookup against the plain scan of the keyframes.
void BM_FloatSampler_GetValueAtDistanceCached_vsScan(benchmark::State& state) {
    Track track;
    const BezierCurve& path = *track.curve->positionCurve;
    Marrowby::Quillon::FloatSampler& sizes = *track.curve->sizeSampler;
    sizes._useKeyframes = true;
    for (int s = 0; s < SEGMENTS; ++s) {
        sizes.InsertPointAtDistance(path.GetDistanceAtSegmentIndexAndTime(s, 0.5f), path);
        sizes.points.back()->value = 1 + static_cast<float>(s % 7);
    }
    sizes.CacheDistances(path);
    CompareWithPlain(
        state, 256,
        [&](size_t q) { benchmark::DoNotOptimize(sizes.GetValueAtDistance(track.distances[q], path, true)); },
        [&](size_t q) {
            benchmark::DoNotOptimize(plain::ValueAtDistance(sizes, track.distances[q], path, true));
        });
}
BENCHMARK(BM_FloatSampler_GetValueAtDistanceCached_vsScan)->Apply(MediansOfFive);

}  // namespace
