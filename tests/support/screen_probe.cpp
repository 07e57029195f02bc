#include "support/screen_probe.h"

#include <cstdint>

#include "display/mouse.h"
#include "display/video_modes.h"
#include "machine/video.h"

int logicalColourAt(int x, int y) {
    const uint32_t offset = static_cast<uint32_t>(y) * bytesPerRow + static_cast<uint32_t>(x / 8);
    const int bit = 7 - x % 8;
    int hardware = 0;
    for (int plane = 0; plane < 4; ++plane) hardware |= ((videoMemory[plane][offset] >> bit) & 1) << plane;
    for (int logical = 0; logical < 16; ++logical) {
        if (colourTable[logical] == hardware) return logical;
    }
    return -1;
}

void pointerAt(int16_t& x, int16_t& y) {
    uint16_t buttons = 0;
    mouseGetState(x, y, buttons);
}
