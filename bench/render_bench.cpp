// One rendered frame of a full fight at the window's size, offscreen on this machine's GL (Mesa's
// software renderer here): the renderer's commands and the wait for the pixels, without the game's step.
#include <benchmark/benchmark.h>

#include <ctime>

#include "app/LevelRun.h"
#include "app/render/GlRenderer.h"
#include "app/render/Offscreen.h"
#include "bench/FightScene.h"

namespace {

// This thread's CPU time: on a shared machine it counts only what the renderer itself spends.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_RenderFrame(benchmark::State& state) {
    FightScene fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    WaitForTrackMeshes(fight.world);
    OffscreenContext context;
    Framebuffer framebuffer(540, 960);
    GlRenderer renderer;
    double planning = 0, drawing = 0;
    for (auto _ : state) {
        double start = ThreadMilliseconds();
        const GlRenderer::Frame& frame = renderer.Plan(fight.world, 540, 960);
        double planned = ThreadMilliseconds();
        renderer.Submit(frame);
        double submitted = ThreadMilliseconds();
        glFinish();
        planning += planned - start;
        drawing += submitted - start;
    }
    // Per frame: the renderer's own work (what to draw, culled, batched, laid out), and the whole of Draw up
    // to the wait for the pixels, with the GL calls (where a software driver shades the vertices too).
    state.counters["renderer_cpu_ms"] = benchmark::Counter(planning, benchmark::Counter::kAvgIterations);
    state.counters["draw_cpu_ms"] = benchmark::Counter(drawing, benchmark::Counter::kAvgIterations);
}

}  // namespace

// The full crowd of the last level, and a half one.
BENCHMARK(BM_RenderFrame)->Args({150, 200})->Args({75, 100})->Unit(benchmark::kMillisecond)->UseRealTime();
