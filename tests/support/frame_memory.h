// Frame memory a unit test owns in place of start-up's allocation: the four
// plane buffers and the per-star screen arrays, so drawing code can run and
// be read back without the working-array allocation.
#pragma once
#include <cstdint>
#include <vector>

#include "display/video_modes.h"

struct TestFrameMemory {
    std::vector<uint8_t> planes[4];
    std::vector<int16_t> starX, starY;
    std::vector<uint8_t> starClasses;

    TestFrameMemory() { zeroPlanes(); }

    // Zeroed per-star arrays behind screenX, screenY and starClass.
    void installStarArrays();
    void zeroPlanes();
    // The mode set-up as start-up does it, drawing into these planes: eight
    // colours alias the fourth plane to the first; EGA draws into video
    // memory, the VGA modes into cleared buffers.
    void enterMode(DisplayMode mode);
    // Every handle back to null, so nothing outlives the test's memory.
    void release();
};
