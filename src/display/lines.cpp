// Lines into the frame being drawn: the EGA page being drawn or the VGA plane
// buffers, every plane of the mode written like the star plot does.
#include "display/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/video_modes.h"
#include "machine/video.h"

namespace {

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

struct Run {
    uint8_t* planes[4];
    uint8_t fill[4];  // 0xFF where the colour has the plane's bit
    int32_t x, y, dx, dy, sx, sy;
    PixelRect hole;
    bool holeInField;
};

// Bresenham between the cut ends, keeping the byte offset and bit mask of
// the current pixel as it steps; every plane written without a branch.
template <int Planes>
void stepLine(const Run& r) {
    int32_t x = r.x, y = r.y;
    int32_t offset = y * static_cast<int32_t>(bytesPerRow) + (x >> 3);
    unsigned mask = 0x80u >> (x & 7);
    const int32_t rowStep = r.sy * static_cast<int32_t>(bytesPerRow);
    const bool xMajor = r.dx >= r.dy;
    const int32_t major = xMajor ? r.dx : r.dy, minor = xMajor ? r.dy : r.dx;
    int32_t err = 2 * minor - major;
    for (int32_t i = 0;; ++i) {
        if (!(r.holeInField && x >= r.hole.left && x <= r.hole.right && y >= r.hole.top && y <= r.hole.bottom)) {
            for (int p = 0; p < Planes; ++p) {
                uint8_t& byte = r.planes[p][offset];
                byte = static_cast<uint8_t>((byte & ~mask) | (mask & r.fill[p]));
            }
        }
        if (i == major) break;
        const bool minorStep = err > 0;
        if (minorStep) err -= 2 * major;
        err += 2 * minor;
        if (xMajor || minorStep) {
            x += r.sx;
            if (r.sx > 0) {
                mask >>= 1;
                if (mask == 0) mask = 0x80u, ++offset;
            } else {
                mask <<= 1;
                if (mask == 0x100u) mask = 0x01u, --offset;
            }
        }
        if (!xMajor || minorStep) {
            y += r.sy;
            offset += rowStep;
        }
    }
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
    const uint32_t base = ega && backPage ? egaPage1Offset : 0;
    Run run;
    for (int p = 0; p < 4; ++p) {
        run.planes[p] = ega ? videoMemory[p] + base : planeBuffers[p];
        run.fill[p] = ((hardware >> p) & 1) ? 0xFF : 0x00;
    }
    run.x = x, run.y = y;
    run.dx = std::abs(xEnd - x), run.dy = std::abs(yEnd - y);
    run.sx = x < xEnd ? 1 : -1;
    run.sy = y < yEnd ? 1 : -1;
    run.hole = hole;
    run.holeInField = hole.right >= hole.left && hole.bottom >= hole.top && hole.right >= bounds.left &&
                      hole.bottom >= bounds.top && hole.left <= bounds.right && hole.top <= bounds.bottom;
    // Eight colours have three planes; the fourth handle is the first plane's.
    if (displayMode == vga8Mode) stepLine<3>(run);
    else stepLine<4>(run);
}
