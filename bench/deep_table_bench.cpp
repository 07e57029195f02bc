// The deep star table (--catalog deep) against the built-in one: one
// frame's recompute and projection per star, a whole frame, and start-up
// (reading the gzip file, the first frame drawn). The argument 0 stands
// for the built-in table, 1 for the deep one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/star_table.h"
#include "geometry/view_state.h"
#include "machine/video.h"
#include "projection/projection.h"
#include "render/figure_lines.h"
#include "render/scene.h"
#include "support/start_up.h"

namespace {

const std::string deepPath = std::string(VICINO_SOURCE_DIR) + "/data/deep-catalog.csv.gz";

void useTable(int64_t deep) {
    useBuiltInTable();
    if (deep != 0 && !loadStarTable(deepPath).empty()) std::abort();
    startOn386Vga();
}

void BM_DeepRecomputeAndProjection(benchmark::State& state) {
    useTable(state.range(0));
    Point camera{0, -30 * lightYear, 5 * lightYear};
    for (auto _ : state) {
        camera.x += lightYear;
        cameraPosition = camera;
        updateStarDirections();
        projectStars();
        benchmark::DoNotOptimize(centreStar);
    }
    state.counters["ns_per_star"] =
        benchmark::Counter(static_cast<double>(starCount), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    useBuiltInTable();
}
BENCHMARK(BM_DeepRecomputeAndProjection)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole frame near the Sun, shown and turned into RGB pixels; the second
// argument is the figure mode (0 off, 2 lines and names).
void BM_DeepFullFrameNearTheSun(benchmark::State& state) {
    useTable(state.range(0));
    cameraPosition = Point(0, -astronomicalUnit, 0);
    figureMode = static_cast<uint8_t>(state.range(1));
    std::vector<uint32_t> rgb(640 * 480);
    for (auto _ : state) {
        cameraPosition.x = (cameraPosition.x == 0) ? astronomicalUnit : 0;
        redrawFull();
        renderDisplayedPage(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
    figureMode = 0;
    useBuiltInTable();
}
BENCHMARK(BM_DeepFullFrameNearTheSun)->ArgsProduct({{0, 1}, {0, 2}})->Unit(benchmark::kMicrosecond);

// From nothing to the first frame: the table read and checked, the program
// set up, one whole frame drawn.
void BM_DeepStartUpToFirstFrame(benchmark::State& state) {
    std::vector<uint32_t> rgb(640 * 480);
    for (auto _ : state) {
        useTable(state.range(0));
        redrawFull();
        renderDisplayedPage(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
    useBuiltInTable();
}
BENCHMARK(BM_DeepStartUpToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading the file alone.
void BM_DeepLoad(benchmark::State& state) {
    for (auto _ : state) {
        if (!loadStarTable(deepPath).empty()) std::abort();
        benchmark::DoNotOptimize(starCount);
    }
    useBuiltInTable();
}
BENCHMARK(BM_DeepLoad)->Unit(benchmark::kMillisecond);

}  // namespace
