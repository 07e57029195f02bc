// One whole frame: per-star update, projection, composition (stars, labels,
// command bar, status lines), showing it, and the host's conversion of the
// displayed page to RGB pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/view_state.h"
#include "machine/video.h"
#include "render/scene.h"
#include "support/start_up.h"

namespace {

void BM_RedrawFullFromInitialView(benchmark::State& state) {
    startOn386Vga();
    std::vector<uint32_t> rgb(640 * 480);
    for (auto _ : state) {
        // Nudge the camera so every frame recomputes all directions.
        cameraPosition.x = (cameraPosition.x == 0) ? lightYear : 0;
        redrawFull();
        renderDisplayedPage(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_RedrawFullFromInitialView)->Unit(benchmark::kMicrosecond);

void BM_RedrawFullNearTheSun(benchmark::State& state) {
    startOn386Vga();
    cameraPosition = Point(0, -astronomicalUnit, 0);
    std::vector<uint32_t> rgb(640 * 480);
    for (auto _ : state) {
        cameraPosition.x = (cameraPosition.x == 0) ? astronomicalUnit : 0;
        redrawFull();
        renderDisplayedPage(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_RedrawFullNearTheSun)->Unit(benchmark::kMicrosecond);

}  // namespace
