// One rendered frame of a full fight at the window's size, offscreen on this machine's GL (Mesa's
// software renderer here): the renderer's commands and the wait for the pixels, without the game's step.
#include <benchmark/benchmark.h>

#include "app/LevelRun.h"
#include "app/render/GlRenderer.h"
#include "app/render/Offscreen.h"
#include "bench/FightScene.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
    FightScene fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    WaitForTrackMeshes(fight.world);
    OffscreenContext context;
    Framebuffer framebuffer(540, 960);
    GlRenderer renderer;
    for (auto _ : state) {
        renderer.Draw(fight.world, 540, 960);
        glFinish();
    }
}

}  // namespace

// The full crowd of the last level, and a half one.
BENCHMARK(BM_RenderFrame)->Args({150, 200})->Args({75, 100})->Unit(benchmark::kMillisecond)->UseRealTime();
