// The per-frame text overlays: the label pass at its densest level and the
// status panel, on a view from near the Sun (thousands of stars drawn).
#include <benchmark/benchmark.h>

#include "display/video_modes.h"
#include "geometry/view_state.h"
#include "overlay/command_bar.h"
#include "overlay/labels.h"
#include "overlay/status_lines.h"
#include "projection/projection.h"
#include "shell/startup.h"
#include "support/start_up.h"

namespace {

void projectViewNearTheSun() {
    startOn386Vga();
    cameraPosition = Point(0, -astronomicalUnit, 0);
    updateStarDirections();
    projectStars();
}

int drawnStars() {
    int n = 0;
    for (int s = 0; s < drawnStarCount; ++s) n += starClass[s] != 0;
    return n;
}

// A fresh pass at level 14: every drawn star is tried against up to 400 labels.
void BM_LabelPassFromScratch(benchmark::State& state) {
    projectViewNearTheSun();
    labelLevel = 14;
    for (auto _ : state) {
        labelCount = 0;
        drawLabels();
        clearPlaneBuffers();
    }
    state.counters["labels"] = labelCount;
    state.counters["drawnStars"] = drawnStars();
}
BENCHMARK(BM_LabelPassFromScratch)->Unit(benchmark::kMicrosecond);

// The steady state while the view is still: last frame's labels come first.
void BM_LabelPassKeepingLabels(benchmark::State& state) {
    projectViewNearTheSun();
    labelLevel = 14;
    labelCount = 0;
    drawLabels();
    for (auto _ : state) {
        drawLabels();
        clearPlaneBuffers();
    }
    state.counters["labels"] = labelCount;
}
BENCHMARK(BM_LabelPassKeepingLabels)->Unit(benchmark::kMicrosecond);

// Every status line switched on, plus the command bar.
void BM_StatusPanelAndCommandBar(benchmark::State& state) {
    projectViewNearTheSun();
    near2LineOn = near3LineOn = near4LineOn = 1;
    for (auto _ : state) {
        drawCommandBar();
        drawMouseLine();
        drawToSunLine();
        for (int k = 1; k <= 4; ++k) drawNearLine(k);
        drawCenterLine();
    }
}
BENCHMARK(BM_StatusPanelAndCommandBar)->Unit(benchmark::kMicrosecond);

}  // namespace
