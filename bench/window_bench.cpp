// What the window host spends on one frame: the picture turned into pixels
// and scaled into a 1280x960 window, or nothing when it did not change.
// SDL's dummy video driver stands in for the display, so the figures leave
// out what the system's own presenting costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "hosts/run.h"
#include "machine/machine.h"
#include "machine/services.h"
#include "machine/video.h"

namespace {

benchmark::State* running = nullptr;
bool changeEveryFrame = true;

int showFrames() {
    biosSetVideoMode(0x12);
    std::mt19937 random(7);
    for (auto& plane : videoMemory)
        for (uint32_t i = 0; i < 38400; ++i) plane[i] = static_cast<uint8_t>(random() & random() & random());
    uint32_t at = 0;
    for (auto _ : *running) {
        if (changeEveryFrame) videoMemory[0][at++ % 38400] ^= 0x80;  // one star moved
        videoFrameShown();
        keyAvailable();  // the poll after a frame is where the host presents it
    }
    return 0;
}

void runWindow(benchmark::State& state, bool change) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_DISPLAY_USABLE_BOUNDS", "0,0,1920,1080", 1);
    resetMachine();
    PlatformOptions options;
    options.fps = 0;
    options.scale = 2;
    running = &state;
    changeEveryFrame = change;
    if (runOnMachine(options, showFrames) != 0) state.SkipWithError("the window did not open");
    running = nullptr;
}

void BM_WindowFrameChanged(benchmark::State& state) { runWindow(state, true); }
void BM_WindowFrameUnchanged(benchmark::State& state) { runWindow(state, false); }

}  // namespace

BENCHMARK(BM_WindowFrameChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFrameUnchanged)->Unit(benchmark::kMicrosecond);
