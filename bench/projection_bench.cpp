// The projection's inner loops on the 386 path: the per-star recompute, the
// projection through the frame, and forward flight during warp.
#include <benchmark/benchmark.h>


#include "geometry/view_state.h"
#include "projection/projection.h"
#include "shell/startup.h"
#include "support/projection_arrays.h"

namespace {

void setUpIntegerVga() {
    resetViewState();
    resetProjection();
    useStaticProjectionArrays();
    cpuIs386 = 1;
    drawnStarCount = catalogStarCount;
    setVgaGeometry();
}

// 30 ly from the Sun, looking past it, so many stars are bright enough.
const Point nearCamera{0, -30 * lightYear, 5 * lightYear};

void BM_IntegerRecompute(benchmark::State& state) {
    setUpIntegerVga();
    Point camera = nearCamera;
    for (auto _ : state) {
        camera.x += lightYear;  // a moved camera forces the recompute
        cameraPosition = camera;
        updateStarDirections();
        benchmark::DoNotOptimize(starDirection[3]);
    }
    state.SetItemsProcessed(state.iterations() * catalogStarCount);
}
BENCHMARK(BM_IntegerRecompute);

void BM_IntegerProjection(benchmark::State& state) {
    setUpIntegerVga();
    cameraPosition = nearCamera;
    updateStarDirections();
    for (auto _ : state) {
        cameraFrame.turnRight(1);
        takeViewSnapshot();
        projectStars();
        benchmark::DoNotOptimize(centreStar);
    }
    state.SetItemsProcessed(state.iterations() * catalogStarCount);
}
BENCHMARK(BM_IntegerProjection);

// One frame after a camera move: recompute plus projection.
void BM_IntegerRecomputeAndProjection(benchmark::State& state) {
    setUpIntegerVga();
    Point camera = nearCamera;
    for (auto _ : state) {
        camera.x += lightYear;
        cameraPosition = camera;
        updateStarDirections();
        projectStars();
        benchmark::DoNotOptimize(centreStar);
    }
    state.SetItemsProcessed(state.iterations() * catalogStarCount);
}
BENCHMARK(BM_IntegerRecomputeAndProjection);

// Warp at 10 ly per frame from 5000 ly out towards the Sun; the candidate set
// starts full and is renewed whenever the flight starts over.
void BM_ForwardFlight(benchmark::State& state) {
    setUpIntegerVga();
    cameraPosition = Point{0, -ly5000, 0};
    resetCandidates();
    for (auto _ : state) {
        cameraPosition.addScaled(cameraFrame.forward, stepLengths[6]);
        if (cameraPosition.y > ly1000) {
            cameraPosition = Point{0, -ly5000, 0};
            resetCandidates();
        }
        takeViewSnapshot();
        projectForwardFlight();
        benchmark::DoNotOptimize(nearestStars[0]);
    }
    state.SetItemsProcessed(state.iterations() * catalogStarCount);
}
BENCHMARK(BM_ForwardFlight);

}  // namespace
