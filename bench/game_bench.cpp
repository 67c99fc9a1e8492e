// One simulated frame of a full fight: followers shooting, enemies running in rows, arrows in flight.
#include <benchmark/benchmark.h>

#include "bench/FightScene.h"

namespace {

void BM_FightFrame(benchmark::State& state) {
    int followers = static_cast<int>(state.range(0));
    int enemies = static_cast<int>(state.range(1));
    FightScene fight(followers, enemies);
    for (auto _ : state) fight.world.Frame(FightScene::FRAME);
    state.counters["objects"] = static_cast<double>(fight.world.objects().size());
}

}  // namespace

// The full crowd of the last level, and smaller ones to show how the cost grows.
BENCHMARK(BM_FightFrame)
    ->Args({150, 200})
    ->Args({75, 100})
    ->Args({38, 50})
    ->Unit(benchmark::kMicrosecond);
