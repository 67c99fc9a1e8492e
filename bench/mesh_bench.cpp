// The track meshes of a winding 1,000-unit road at the default density (rings 0.25 apart: 4,001 rings),
// each generated from one snapshot the way the generator thread does, timed in one run against what
// they are measured by: the plain generator they replace, a plain writer of the same arrays, and the
// tube. Ratios in one run hold better than absolute times on a busy machine.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "bench/reference/PlainMeshGenerator.h"
#include "curve/geometry/Curve3D.h"
#include "curve/geometry/PointGroup.h"
#include "curve/mesh/MeshGenerator.h"
#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/MeshMath.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Marrowby::Quillon::BezierCurve;
using Marrowby::Quillon::Curve3D;
using Marrowby::Quillon::MeshGenerationMode;
using Marrowby::Quillon::MeshGenerator;
using Marrowby::Quillon::MeshGeneratorData;
using Marrowby::Quillon::MeshGeneratorOutput;
using Marrowby::Quillon::PointGroup;
using Marrowby::Quillon::PointOnCurve;
namespace MeshMath = Marrowby::Quillon::MeshMath;

// The road with the component's default profiles: size 0.2, thickness 0.05, arc 180, roll 0, white.
struct Road {
    Curve3D curve;

    Road() {
        BezierCurve& path = *curve.positionCurve;
        path.PointGroups.clear();
        for (int i = 0; i <= 40; ++i) {
            auto group = std::make_unique<PointGroup>(true, curve, &path);
            const float s = static_cast<float>(i);
            group->position = {6 * std::sin(s * 0.9f), 0.5f * std::sin(s * 0.4f), s * 25};
            path.PointGroups.push_back(std::move(group));
        }
        path.RegenSegmentIndicies();
        path.automaticTangents = true;
        path.Recalculate();
        // Scaled to 1,000 units.
        const float scale = 1000 / path.GetLength();
        for (auto& group : path.PointGroups) group->position = group->position * scale;
        path.Recalculate();
    }

    std::unique_ptr<MeshGeneratorData> Snapshot(MeshGenerationMode mode) {
        curve.type = mode;
        return MeshGeneratorData::FromCurve(curve);
    }
};

// A fresh output with the lists of `like` sized as they are, not filled.
std::unique_ptr<MeshGeneratorOutput> SizedLike(const MeshGeneratorOutput& like) {
    auto output = std::make_unique<MeshGeneratorOutput>();
    const size_t n = like.vertices.size();
    output->vertices.resize(n);
    output->uvs.resize(n);
    output->colors.resize(n);
    output->normals.resize(n);
    auto& lists = output->InitSubmeshes(like.submeshCount);
    for (int s = 0; s < like.submeshCount; ++s)
        lists[static_cast<size_t>(s)].resize((*like.submeshes)[static_cast<size_t>(s)].size());
    return output;
}

// Fills `out` the plainest way there is, from ring frames given in advance: in one loop over the rings,
// the points of both layers by the ring arithmetic of the mode (`ringPoints`), the rings' colour, a
// coordinate, the direction out of the ring as normal, the two edge strips' copies of the ring ends, and
// the quads of the bands behind the ring. No profiles, no texture rules, no face normals; the few
// vertices of the end plates are left as sized.
template <class RingPoints>
void WritePlainly(MeshGeneratorOutput& out, const std::vector<PointOnCurve>& rings, int n,
                  RingPoints ringPoints) {
    const int k = static_cast<int>(rings.size());
    Vector3* vertices = out.vertices.data();
    Vector3* normals = out.normals.data();
    Vector2* uvs = out.uvs.data();
    engine::Color32* colors = out.colors.data();
    auto& lists = *out.submeshes;
    uint32_t* front = lists[0].data();
    uint32_t* back = lists[1].data();
    uint32_t* edges = lists[2].data();
    const engine::Color32 white{255, 255, 255, 255};
    const int layerB = k * n, edge1 = 2 * k * n, edge2 = edge1 + 2 * k;
    for (int i = 0; i < k; ++i) {
        const int a = n * i, b = layerB + n * i;
        ringPoints(rings[static_cast<size_t>(i)], &vertices[a], &vertices[b], &normals[a]);
        for (int j = 0; j < n; ++j) {
            normals[b + j] = -normals[a + j];
            uvs[a + j] = uvs[b + j] = Vector2(static_cast<float>(i), static_cast<float>(j));
            colors[a + j] = colors[b + j] = white;
        }
        for (int side = 0; side < 2; ++side) {
            const int e = (side == 0 ? edge1 : edge2) + 2 * i, corner = side == 0 ? 0 : n - 1;
            vertices[e] = vertices[a + corner];
            vertices[e + 1] = vertices[b + corner];
            colors[e] = colors[e + 1] = white;
            uvs[e] = uvs[e + 1] = Vector2(static_cast<float>(i), static_cast<float>(side));
            normals[e] = normals[e + 1] =
                Vector3::Cross(normals[a + corner], rings[static_cast<size_t>(i)].tangent);
        }
        if (i == 0) continue;
        const auto quad = [](uint32_t*& list, int p, int q, int r, int s) {
            for (int index : {p, s, r, p, q, s}) *list++ = static_cast<uint32_t>(index);
        };
        for (int j = 0; j + 1 < n; ++j) {
            quad(front, a - n + j, a - n + j + 1, a + j, a + j + 1);
            quad(back, b - n + j + 1, b - n + j, b + j + 1, b + j);
        }
        for (int side = 0; side < 2; ++side) {
            const int e = (side == 0 ? edge1 : edge2) + 2 * i;
            quad(edges, e, e + 1, e - 2, e - 1);
        }
    }
}

// The tube's ring arithmetic: the reference turned about the tangent by each point's angle (sines and
// cosines worked out in advance), at the outer and the inner radius.
void WriteTube(MeshGeneratorOutput& out, const std::vector<PointOnCurve>& rings, int n) {
    const float size = 0.2f, thickness = 0.05f, arc = 180;
    std::vector<MeshMath::Turn> turns;
    for (int j = 0; j < n; ++j)
        turns.emplace_back(static_cast<float>(j) * arc / (n - 1) + (360 - arc) * 0.5f, Vector3(0, 0, 1));
    WritePlainly(out, rings, n, [&](const PointOnCurve& ring, Vector3* a, Vector3* b, Vector3* normal) {
        const Vector3 axis = ring.tangent.Normalized();
        const Vector3 across = Vector3::Cross(axis, ring.reference);
        const float along = Vector3::Dot(axis, ring.reference);
        for (int j = 0; j < n; ++j) {
            const MeshMath::Turn& t = turns[static_cast<size_t>(j)];
            const Vector3 turned =
                ring.reference * t.cosine + across * t.sine + axis * (along * t.oneMinusCosine);
            a[j] = ring.position + turned * size;
            b[j] = ring.position + turned * (size - thickness);
            normal[j] = turned;
        }
    });
}

// The strip's ring arithmetic: the rolled reference, the side across the path, and the points between
// the two edges of each face.
void WriteStrip(MeshGeneratorOutput& out, const std::vector<PointOnCurve>& rings, int n) {
    const float size = 0.2f, offset = 0.025f;
    MeshMath::Turn roll(0, Vector3(0, 0, 1));
    WritePlainly(out, rings, n, [&](const PointOnCurve& ring, Vector3* a, Vector3* b, Vector3* normal) {
        roll.a = ring.tangent.Normalized();
        const Vector3 up = roll.Apply(ring.reference);
        const Vector3 side = Vector3::Cross(up, ring.tangent).Normalized();
        const Vector3 centerA = ring.position + up * offset, centerB = ring.position - up * offset;
        for (int j = 0; j < n; ++j) {
            const float f = static_cast<float>(j) / (n - 1);
            a[j] = Vector3::LerpUnclamped(centerA + side * size, centerA - side * size, f);
            b[j] = Vector3::LerpUnclamped(centerB + side * size, centerB - side * size, f);
            normal[j] = up;
        }
    });
}

// Freed memory stays with the program, as it does in a running game's heap, so that every contender
// writes to memory it has had before: whether the system trims the heap between two meshes would
// otherwise decide how many page faults each one pays.
const bool keepFreedMemory = [] {
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return true;
}();

// The thread's processor time: on a shared machine a contender's share is then not the time it waited
// for a core.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Runs each contender once per iteration, in turn, and reports each one's milliseconds per mesh (of
// processor time) and the first one's time over each other's.
void TimeInTurn(benchmark::State& state,
                const std::vector<std::pair<const char*, std::function<void()>>>& runs) {
    std::vector<double> seconds(runs.size());
    for (auto _ : state) {
        for (size_t r = 0; r < runs.size(); ++r) {
            const double start = ThreadSeconds();
            runs[r].second();
            seconds[r] += ThreadSeconds() - start;
        }
    }
    const double perMesh = 1e3 / static_cast<double>(state.iterations());
    for (size_t r = 0; r < runs.size(); ++r) {
        state.counters[std::string(runs[r].first) + "_ms"] = seconds[r] * perMesh;
        if (r > 0) state.counters[std::string("over_") + runs[r].first] = seconds[0] / seconds[r];
    }
}

// Every ring mode against the plain generator: over_plain is the share of the plain time left.
void BM_MeshGenerator_GenerateMesh_vsPlain(benchmark::State& state) {
    Road road;
    const auto data = road.Snapshot(static_cast<MeshGenerationMode>(state.range(0)));
    size_t vertices = 0;
    TimeInTurn(state, {{"generator",
                        [&] {
                            auto mesh = MeshGenerator::GenerateMesh(*data);
                            vertices = mesh->vertices.size();
                            benchmark::DoNotOptimize(mesh);
                        }},
                       {"plain", [&] { benchmark::DoNotOptimize(plain::GenerateRingMesh(*data)); }}});
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_MeshGenerator_GenerateMesh_vsPlain)
    ->ArgName("mode")
    ->Arg(static_cast<int>(MeshGenerationMode::HollowTube))
    ->Arg(static_cast<int>(MeshGenerationMode::Flat))
    ->Arg(static_cast<int>(MeshGenerationMode::Extrude))
    ->Arg(static_cast<int>(MeshGenerationMode::Cylinder))
    ->Unit(benchmark::kMillisecond);

// The tube and the road's flat strip against the plain writer of their arrays (goals: over_writer at
// most 1.5 for the tube, at most 4 for the strip).
void BM_MeshGenerator_GenerateMesh_vsWriter(benchmark::State& state) {
    Road road;
    const auto mode = static_cast<MeshGenerationMode>(state.range(0));
    const auto data = road.Snapshot(mode);
    const auto like = MeshGenerator::GenerateMesh(*data);
    const auto rings = road.curve.positionCurve->GetPointsWithSpacing(road.curve.GetVertexDensityDistance());
    const bool tube = mode == MeshGenerationMode::HollowTube;
    const int n = tube ? road.curve.ringPointCount : road.curve.flatPointCount;
    TimeInTurn(state, {{"generator", [&] { benchmark::DoNotOptimize(MeshGenerator::GenerateMesh(*data)); }},
                       {"writer", [&] {
                            auto out = SizedLike(*like);
                            if (tube)
                                WriteTube(*out, rings, n);
                            else
                                WriteStrip(*out, rings, n);
                            benchmark::DoNotOptimize(out);
                        }}});
}
BENCHMARK(BM_MeshGenerator_GenerateMesh_vsWriter)
    ->ArgName("mode")
    ->Arg(static_cast<int>(MeshGenerationMode::HollowTube))
    ->Arg(static_cast<int>(MeshGenerationMode::Flat))
    ->Unit(benchmark::kMillisecond);

// The extrusion of the default cross-section against the tube of the same road (goal: over_tube at
// most 2).
void BM_MeshGenerator_Extrude_vsTube(benchmark::State& state) {
    Road road;
    const auto extrude = road.Snapshot(MeshGenerationMode::Extrude);
    const auto tube = road.Snapshot(MeshGenerationMode::HollowTube);
    TimeInTurn(state, {{"extrude", [&] { benchmark::DoNotOptimize(MeshGenerator::GenerateMesh(*extrude)); }},
                       {"tube", [&] { benchmark::DoNotOptimize(MeshGenerator::GenerateMesh(*tube)); }}});
}
BENCHMARK(BM_MeshGenerator_Extrude_vsTube)->Unit(benchmark::kMillisecond);

}  // namespace
