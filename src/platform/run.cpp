#include "platform/run.h"

#include <cstdio>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/services.h"
#include "platform/video.h"

int runProgramCatchingExit(int (*programMain)()) {
    try {
        return programMain();
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
}

void renderVisibleScreen(std::vector<uint32_t>& rgb, int& width, int& height) {
    width = displayedWidth();
    height = displayedHeight();
    rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    renderDisplayedPage(rgb.data());
    drawMousePointer(rgb.data(), width, height);
}

bool writeScreenShot(const std::string& path) {
    std::vector<uint32_t> rgb;
    int width = 0, height = 0;
    renderVisibleScreen(rgb, width, height);
    return writePng(path, rgb.data(), width, height).empty();
}

int finishRun(const PlatformOptions& options, int code, void (*atEnd)()) {
    if (atEnd) {
        try {
            atEnd();
        } catch (const ProgramExit&) {
        }
    }
    if (!options.shotPath.empty()) {
        std::vector<uint32_t> rgb;
        int width = 0, height = 0;
        renderVisibleScreen(rgb, width, height);
        const std::string error = writePng(options.shotPath, rgb.data(), width, height);
        if (!error.empty()) {
            std::fprintf(stderr, "vicinoscope: %s\n", error.c_str());
            if (code == 0) code = 1;
        }
    }
    return code;
}

int runOnMachine(const PlatformOptions& options, int (*programMain)(), void (*atEnd)()) {
    std::vector<ScriptStepData> steps;
    std::string error = parseScript(options.script, steps);
    if (!error.empty()) {
        std::fprintf(stderr, "vicinoscope: bad script: %s\n", error.c_str());
        return 2;
    }
    resetHardware();
    setFirstArgument(options.hasFirstArgument ? options.firstArgument.c_str() : nullptr);
    if (options.headless) return runHeadlessHost(options, std::move(steps), programMain, atEnd);
    return runWindowHost(options, programMain, atEnd);
}

int64_t presentedFrameCount() { return hostFramesShown; }

uint64_t virtualClockMs() { return hostClockUs / 1000; }
