// Loaded star tables of 100,000 and 1,000,000 stars against the built-in
// 7780: one frame's recompute and projection per star, the label pass,
// loading the CSV, and the memory a loaded table takes per star.
// The argument 0 stands for the built-in table.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>

#include "catalog/star_table.h"
#include "geometry/view_state.h"
#include "overlay/labels.h"
#include "projection/projection.h"
#include "shell/startup.h"
#include "support/start_up.h"

namespace {

// n stars in the export form: the built-in stars over and over, each copy
// moved by a few light-years, so the table has the built-in's mix of
// brightness and its density grows with n.
const std::string& exportTable(int n) {
    static std::map<int, std::string> made;
    std::string& text = made[n];
    if (!text.empty()) return text;
    text = "index,name,x,y,z,luminosity\n";
    uint32_t seed = 1;
    char line[96];
    for (int i = 0; i < n; ++i) {
        const int s = i % catalogStarCount;
        seed = seed * 1664525u + 1013904223u;
        const int jitter = static_cast<int>(seed >> 20) - 2048;  // within 8 ly
        std::snprintf(line, sizeof line, "%d,,%d,%d,%d,%u\n", i, starX[s] + jitter, starY[s] - jitter,
                      starZ[s] + jitter / 2, luminosity[s]);
        text += line;
    }
    return text;
}

// The same stars in the astronomer's form (the slower to read).
const std::string& astronomerTable(int n) {
    static std::map<int, std::string> made;
    std::string& text = made[n];
    if (!text.empty()) return text;
    text = "name,ra,dec,distance_ly,vmag\n";
    uint32_t seed = 7;
    char line[96];
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double u = (seed >> 8) / 16777216.0;
        seed = seed * 1664525u + 1013904223u;
        const double v = (seed >> 8) / 16777216.0;
        std::snprintf(line, sizeof line, "%s,%.6f,%.6f,%.3f,%.2f\n", i % 50 == 0 ? "Named" : "", 360 * u,
                      180 * v - 90, 10 + 6000 * u * v, 14 * v - 1);
        text += line;
    }
    return text;
}

void useTable(int n) {
    useBuiltInTable();
    if (n > 0 && !loadStarTableText("bench.csv", exportTable(n)).empty()) std::abort();
    startOn386Vga();
}

const Point nearCamera{0, -30 * lightYear, 5 * lightYear};

void BM_TableRecomputeAndProjection(benchmark::State& state) {
    useTable(static_cast<int>(state.range(0)));
    Point camera = nearCamera;
    for (auto _ : state) {
        camera.x += lightYear;
        cameraPosition = camera;
        updateStarDirections();
        projectStars();
        benchmark::DoNotOptimize(centreStar);
    }
    state.SetItemsProcessed(state.iterations() * starCount);
    state.counters["ns_per_star"] =
        benchmark::Counter(static_cast<double>(starCount), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    useBuiltInTable();
}
BENCHMARK(BM_TableRecomputeAndProjection)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The densest label level, last frame's labels kept (the steady state).
void BM_TableLabelPass(benchmark::State& state) {
    useTable(static_cast<int>(state.range(0)));
    cameraPosition = Point(0, -astronomicalUnit, 0);
    updateStarDirections();
    projectStars();
    labelLevel = 14;
    labelCount = 0;
    drawLabels();
    for (auto _ : state) {
        drawLabels();
        benchmark::DoNotOptimize(labelCount);
    }
    state.counters["labels"] = labelCount;
    useBuiltInTable();
}
BENCHMARK(BM_TableLabelPass)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_TableLoadExportForm(benchmark::State& state) {
    const std::string& text = exportTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!loadStarTableText("bench.csv", text).empty()) std::abort();
        benchmark::DoNotOptimize(starCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    useBuiltInTable();
}
BENCHMARK(BM_TableLoadExportForm)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TableLoadAstronomersForm(benchmark::State& state) {
    const std::string& text = astronomerTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!loadStarTableText("bench.csv", text).empty()) std::abort();
        benchmark::DoNotOptimize(starCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    useBuiltInTable();
}
BENCHMARK(BM_TableLoadAstronomersForm)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Heap a loaded table and its working arrays take beyond the built-in run, per star.
void BM_TableMemoryPerStar(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& text = exportTable(n);
    double perStar = 0;
    for (auto _ : state) {
        // Heap blocks and, for the large arrays, the separately mapped ones.
        const auto inUse = [] {
            const struct mallinfo2 m = mallinfo2();
            return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
        };
        useTable(0);
        const double before = inUse();
        useTable(n);
        perStar = (inUse() - before) / starCount;
        benchmark::DoNotOptimize(text.size());
    }
    state.counters["bytes_per_star"] = perStar;
    useBuiltInTable();
}
BENCHMARK(BM_TableMemoryPerStar)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
