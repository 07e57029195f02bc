#include "support/frame_memory.h"

#include "projection/projection.h"

void TestFrameMemory::installStarArrays() {
    starX.assign(starCapacity, 0);
    starY.assign(starCapacity, 0);
    starClasses.assign(starCapacity, 0);
    screenX = starX.data();
    screenY = starY.data();
    starClass = starClasses.data();
}

void TestFrameMemory::zeroPlanes() {
    for (auto& plane : planes) plane.assign(planeBufferBytes, 0);
}

void TestFrameMemory::enterMode(DisplayMode mode) {
    displayMode = mode;
    for (int p = 0; p < 4; ++p) planeBuffers[p] = planes[p].data();
    if (mode == vga8Mode) planeBuffers[3] = planeBuffers[0];
    if (mode == egaMode) {
        initEgaMode();
    } else {
        clearPlaneBuffers();
        initVgaMode();
    }
}

void TestFrameMemory::release() {
    screenX = nullptr;
    screenY = nullptr;
    starClass = nullptr;
    for (auto& buffer : planeBuffers) buffer = nullptr;
}
