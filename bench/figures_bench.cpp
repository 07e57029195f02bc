// What the constellation figures add to a frame: the figure pass alone
// (projecting the figure stars, cutting and drawing every segment; with
// names, placing and writing them) and whole turned-view frames with the
// figures off, lines, and lines with names. From the Sun few segments are in
// view; from 300 ly behind it every figure is, with long lines to the edges.
#include <benchmark/benchmark.h>

#include "geometry/view_state.h"
#include "overlay/figure_names.h"
#include "render/figure_lines.h"
#include "projection/projection.h"
#include "render/scene.h"
#include "support/start_up.h"

namespace {

// Arg 0: 1 AU from the Sun looking at it; 1: 300 ly behind the Sun, looking at it.
void placeCamera(int64_t where) {
    startOn386Vga();
    cameraFrame = ViewFrame(initialRight, initialDown, initialForward);
    const double back = where == 0 ? astronomicalUnit : 300 * lightYear;
    cameraPosition = Point(-cameraFrame.forward.x * back, -cameraFrame.forward.y * back,
                           -cameraFrame.forward.z * back);
    updateStarDirections();
    projectStars();
    refineNearStars();
}

void BM_FigureLinesAlone(benchmark::State& state) {
    placeCamera(state.range(0));
    for (auto _ : state) drawFigureLines();
}
BENCHMARK(BM_FigureLinesAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FigureLinesAndNames(benchmark::State& state) {
    placeCamera(state.range(0));
    for (auto _ : state) {
        drawFigureLines();
        drawFigureNames();
    }
}
BENCHMARK(BM_FigureLinesAndNames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole turned-view frame (projection, composition, showing it): compare
// the three figure modes at one place.
void BM_TurnedFrame(benchmark::State& state) {
    placeCamera(state.range(0));
    figureMode = static_cast<uint8_t>(state.range(1));
    for (auto _ : state) redrawTurned();
}
BENCHMARK(BM_TurnedFrame)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
