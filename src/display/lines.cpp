// Lines into the frame being drawn: the EGA page being drawn or the VGA plane
// buffers, every plane of the mode written like the star plot does.
#include "display/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/video_modes.h"
#include "platform/video.h"

namespace {

bool inside(const PixelRect& r, int32_t x, int32_t y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Cuts the segment to the rectangle (Liang-Barsky on the exact integer ends);
// false when nothing of it is inside.
bool clipToRect(double& x0, double& y0, double& x1, double& y1, const PixelRect& r) {
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left, r.right - x0, y0 - r.top, r.bottom - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;  // parallel to this edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ax = x0, ay = y0;
    x0 = ax + t0 * dx;
    y0 = ay + t0 * dy;
    x1 = ax + t1 * dx;
    y1 = ay + t1 * dy;
    return true;
}

}  // namespace

void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, const PixelRect& field,
              const PixelRect& hole) {
    if (field.right < field.left || field.bottom < field.top) return;
    // The frame's own bounds hold whatever field the caller passes.
    const PixelRect bounds{std::max(field.left, 0), std::max(field.top, 0),
                           std::min<int32_t>(field.right, screenWidth - 1),
                           std::min<int32_t>(field.bottom, screenHeight - 1)};
    double ax = x0, ay = y0, bx = x1, by = y1;
    if (!clipToRect(ax, ay, bx, by, bounds)) return;
    int32_t x = static_cast<int32_t>(std::lround(ax)), y = static_cast<int32_t>(std::lround(ay));
    const int32_t xEnd = static_cast<int32_t>(std::lround(bx)), yEnd = static_cast<int32_t>(std::lround(by));

    const uint8_t hardware = colourTable[colour & 15];
    const bool ega = displayMode == egaMode;
    const int planes = ega ? 4 : displayMode == vgaMode ? 4 : 3;
    const uint32_t base = ega && backPage ? egaPage1Offset : 0;
    auto put = [&](int32_t px, int32_t py) {
        if (!inside(bounds, px, py) || inside(hole, px, py)) return;
        const uint32_t offset = base + static_cast<uint32_t>(py) * bytesPerRow + static_cast<uint32_t>(px >> 3);
        const uint8_t mask = static_cast<uint8_t>(0x80u >> (px & 7));
        for (int p = 0; p < planes; ++p) {
            uint8_t& byte = ega ? videoMemory[p][offset] : planeBuffers[p][offset];
            byte = static_cast<uint8_t>((byte & ~mask) | (((hardware >> p) & 1) ? mask : 0));
        }
    };

    // Bresenham between the cut ends.
    const int32_t dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y);
    const int32_t sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
    int32_t err = dx + dy;
    for (;;) {
        put(x, y);
        if (x == xEnd && y == yEnd) break;
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
