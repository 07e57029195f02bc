#include "hosts/window_layout.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

WindowFit fitWindow(double requestedScale, ScreenArea usable) {
    WindowFit fit{};
    const double byWidth = static_cast<double>(usable.w) / windowPictureWidth;
    // Room for the title bar, and as much again for a window manager that
    // puts the frame, not the inside, where the window was asked to go.
    const double byHeight = static_cast<double>(usable.h - 2 * titleBarAllowance) / windowPictureHeight;
    fit.largestScale = std::max(1.0, std::min(byWidth, byHeight));
    fit.scale = requestedScale > 0 ? std::min(requestedScale, fit.largestScale) : fit.largestScale;
    fit.clamped = requestedScale > fit.largestScale;
    // Whole pixels at exactly 4:3: the width a multiple of 4.
    fit.width = std::max(windowPictureWidth, static_cast<int>(windowPictureWidth * fit.scale + 1e-9) / 4 * 4);
    fit.height = fit.width / 4 * 3;
    fit.x = usable.x + (usable.w - fit.width) / 2;
    // Centred in the room left after the title bar's allowance twice, which
    // keeps the bottom on the screen whichever way the frame is placed.
    fit.y = usable.y + titleBarAllowance + std::max(0, (usable.h - 2 * titleBarAllowance - fit.height) / 2);
    return fit;
}

int sharpScaleFactor(int source, int target) { return std::max(1, target / std::max(1, source)); }

void sharpBilinearTaps(int source, int target, std::vector<ScaleTap>& taps) {
    taps.resize(static_cast<size_t>(std::max(0, target)));
    if (source <= 0 || target <= 0) return;
    const int k = sharpScaleFactor(source, target);
    const long long enlarged = static_cast<long long>(source) * k;
    for (int t = 0; t < target; ++t) {
        // The target pixel's centre in the enlarged picture, in 1/256 pixels.
        const long long centre = ((2LL * t + 1) * enlarged * 256) / (2LL * target) - 128;
        long long left = centre >= 0 ? centre / 256 : -1;
        int weight = static_cast<int>(centre - left * 256);
        if (left < 0) { left = 0; weight = 0; }
        long long right = left + 1;
        if (right >= enlarged) { right = enlarged - 1; }
        taps[static_cast<size_t>(t)] = {static_cast<int>(left / k), static_cast<int>(right / k), weight};
    }
}

int sidesBeyond(int x, int y, ScreenArea window) {
    int sides = 0;
    if (x < window.x) sides |= beyondLeft;
    if (x >= window.x + window.w) sides |= beyondRight;
    if (y < window.y) sides |= beyondTop;
    if (y >= window.y + window.h) sides |= beyondBottom;
    return sides;
}

int sidesLeftBy(int x, int y, int dx, int dy, ScreenArea area) {
    const int beyond = sidesBeyond(x, y, area);
    if (beyond != 0 || (dx == 0 && dy == 0)) return beyond;
    // Steps of (dx, dy) to reach each side it heads for, compared as
    // fractions without dividing: distanceX / |dx| against distanceY / |dy|.
    const int distanceX = dx > 0 ? area.x + area.w - x : x - area.x + 1;
    const int distanceY = dy > 0 ? area.y + area.h - y : y - area.y + 1;
    const int sideX = dx > 0 ? beyondRight : beyondLeft;
    const int sideY = dy > 0 ? beyondBottom : beyondTop;
    if (dy == 0) return sideX;
    if (dx == 0) return sideY;
    const long long byX = static_cast<long long>(distanceX) * std::abs(dy);
    const long long byY = static_cast<long long>(distanceY) * std::abs(dx);
    if (byX < byY) return sideX;
    if (byY < byX) return sideY;
    return sideX | sideY;
}

void holdPointerAtSides(int sides, int16_t& x, int16_t& y, int16_t maxX, int16_t maxY) {
    if (sides & beyondLeft) x = 0;
    if (sides & beyondRight) x = maxX;
    if (sides & beyondTop) y = 0;
    if (sides & beyondBottom) y = maxY;
}

std::string screenshotDirectory(const char* picturesDir) {
    struct stat info{};
    if (picturesDir && *picturesDir && stat(picturesDir, &info) == 0 && S_ISDIR(info.st_mode)) return picturesDir;
    return ".";
}

std::string screenshotName(const std::string& directory, std::time_t when, int serial) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = directory;
    if (!name.empty() && name.back() != '/') name += '/';
    name += "vicinoscope-";
    name += stamp;
    if (serial > 1) {
        // Appended, not "-" + number: GCC 12 at -O3 warns (-Wrestrict) on that.
        name += '-';
        name += std::to_string(serial);
    }
    return name + ".png";
}

const char* keyReferenceText() {
    return
        "Speed      1..9, 0  warp step 0.1 0.2 0.5 1 2 5 10 20 50 100 ly (level 1..10)\n"
        "Warp       Space  start/stop warp (386 or coprocessor)   , . /  reverse it\n"
        "           w / W  one step forward / back   m / M  0.1 ly   i / I  0.01 ly\n"
        "Turn       arrows  one step (2° Fast, 1° Smooth)\n"
        "           Shift, Ctrl or Alt + arrow  spin on/off\n"
        "           PgUp / PgDn  15° up / down    Tab / Shift-Tab  15° right / left\n"
        "Roll       C / A  clockwise / anticlockwise roll on/off    c / a  one step\n"
        "Drift      R L U D  drift right/left/up/down on/off    r l u d  one step\n"
        "Journeys   S / Home  travel to the Sun     s / Shift-Home  face the Sun\n"
        "           N  travel to the nearest star   n  face it\n"
        "           G  Goto a star from the lists   F  Find (face) a star from them\n"
        "           H  twice as far out (max 25000 ly)   h  halfway to the Sun\n"
        "           x  out to 25000 ly   X  mirror through the Sun, then out\n"
        "           End  out to 10000 ly\n"
        "           V  reVerse: jump to the mirror point   v  half turn in place\n"
        "           E / e  explore star to star, looking back / ahead (386)\n"
        "Labels     T or +  more labels   -  fewer   t or Enter  labels on/off\n"
        "           b  one label colour   K  constellation figures: off / lines / names\n"
        "Display    B  bland colours   < / >  darker / brighter   Ins  Fast / Smooth\n"
        "           F1  command bar: none/letters/names   F2  status panel\n"
        "           F3 Center  F4 To Sun  F5 Nearest  F6 Near2  F7 Near3  F8 Near4\n"
        "           F9  Mouse line   F10  mouse on/off\n"
        "           =  pointer to the centre   Backspace  redraw\n"
        "Opening    o then k  skip the opening flight (only while it plays)\n"
        "Quit       Esc, Q, q: stops all motion; with nothing moving asks \"(Y/N)\"\n"
        "           N, n, right click: stay   other keys (Esc too), left click: leave\n"
        "Picker     arrows, PgUp/PgDn, Home/End move; Left/Right change list\n"
        "           Enter choose; Esc cancel; type a name's first letters to find it\n"
        "Window     Alt-Enter or F11  fullscreen on/off   F12  screenshot (PNG)\n"
        "           ? or Ctrl-F1  this key reference; any key closes it\n";
}
