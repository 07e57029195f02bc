#include "machine/mouse_driver.h"

#include <algorithm>

#include "machine/hooks.h"
#include "machine/machine.h"
#include "machine/video.h"

MouseDriverState mouseDriver;

namespace {

int16_t clampTo(int value, int low, int high) { return static_cast<int16_t>(std::clamp(value, low, high)); }

// Sums of 16-bit counters wrap like the driver's registers.
int16_t wrapAdd(int16_t a, int16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b)));
}

// The driver's own arrow: an outlined triangle with its tip at the hot spot.
void loadArrowShape() {
    for (int row = 0; row < 16; ++row) {
        uint16_t outline = 0, inside = 0;
        if (row <= 10) {
            outline = static_cast<uint16_t>(0xFFFFu << (15 - row));            // columns 0..row
            if (row >= 2 && row < 10) inside = static_cast<uint16_t>((0xFFFFu << (16 - row)) & 0x7FFFu);  // 1..row-1
        }
        mouseDriver.screenMask[row] = static_cast<uint16_t>(~outline);
        mouseDriver.cursorMask[row] = inside;
    }
    mouseDriver.hotX = 0;
    mouseDriver.hotY = 0;
}

bool present() { return machine.mouse; }

}  // namespace

uint16_t int33Reset() {
    if (!present()) {
        mouseDriver.installed = false;
        return 0;
    }
    uint16_t buttons = mouseDriver.buttons;  // what the hand holds does not change
    const uint32_t taken = mouseDriver.inputTaken;
    mouseDriver = MouseDriverState{};
    mouseDriver.installed = true;
    mouseDriver.buttons = buttons;
    mouseDriver.inputTaken = taken;
    mouseDriver.maxX = 639;
    mouseDriver.maxY = adapter.mode == 0x12 ? 479 : adapter.mode == 0x10 ? 349 : 199;
    mouseDriver.x = static_cast<int16_t>((mouseDriver.maxX + 1) / 2);
    mouseDriver.y = static_cast<int16_t>((mouseDriver.maxY + 1) / 2);
    loadArrowShape();
    return 0xFFFF;
}

void int33ShowPointer() {
    if (mouseDriver.showCounter < 0) ++mouseDriver.showCounter;
}

void int33HidePointer() {
    if (mouseDriver.showCounter > INT16_MIN) --mouseDriver.showCounter;
}

void int33GetState(int16_t& x, int16_t& y, uint16_t& buttons) {
    host.mousePoll();
    x = mouseDriver.x;
    y = mouseDriver.y;
    buttons = mouseDriver.buttons;
}

void int33SetPosition(int16_t x, int16_t y) {
    mouseDriver.x = clampTo(x, 0, mouseDriver.maxX);
    mouseDriver.y = clampTo(y, 0, mouseDriver.maxY);
    if (host.pointerSet) host.pointerSet();  // a window host moves the system pointer along
}

uint16_t int33PressCount(uint16_t button) {
    host.mousePoll();
    if (button > 1) return 0;
    uint16_t n = mouseDriver.presses[button];
    mouseDriver.presses[button] = 0;
    if (n != 0) ++mouseDriver.inputTaken;
    return n;
}

uint16_t int33ReleaseCount(uint16_t button) {
    host.mousePoll();
    if (button > 1) return 0;
    uint16_t n = mouseDriver.releases[button];
    mouseDriver.releases[button] = 0;
    ++mouseDriver.releaseReads[button];
    if (n != 0) ++mouseDriver.inputTaken;
    return n;
}

void int33SetGraphicsPointer(int16_t hotX, int16_t hotY, const uint16_t masks[32]) {
    mouseDriver.hotX = hotX;
    mouseDriver.hotY = hotY;
    std::copy(masks, masks + 16, mouseDriver.screenMask);
    std::copy(masks + 16, masks + 32, mouseDriver.cursorMask);
}

void int33ReadMotion(int16_t& mx, int16_t& my) {
    host.mousePoll();
    mx = mouseDriver.mickeysX;
    my = mouseDriver.mickeysY;
    if (mx != 0 || my != 0) ++mouseDriver.inputTaken;
    mouseDriver.mickeysX = 0;
    mouseDriver.mickeysY = 0;
}

void int33SetDisplayPage(uint16_t page) { mouseDriver.displayPage = page; }

bool mousePointerVisible() { return mouseDriver.installed && mouseDriver.showCounter == 0; }

void mouseInputMove(int16_t x, int16_t y) {
    if (!present()) return;
    mouseDriver.x = clampTo(x, 0, mouseDriver.maxX);
    mouseDriver.y = clampTo(y, 0, mouseDriver.maxY);
}

void mouseInputMickeys(int16_t dx, int16_t dy) {
    if (!present()) return;
    mouseDriver.mickeysX = wrapAdd(mouseDriver.mickeysX, dx);
    mouseDriver.mickeysY = wrapAdd(mouseDriver.mickeysY, dy);
}

void mouseInputMotion(int16_t dx, int16_t dy) {
    if (!present()) return;
    mouseInputMickeys(dx, dy);
    int down = mouseDriver.mickeyRemainderY + dy;
    mouseDriver.mickeyRemainderY = static_cast<int16_t>(down % 2);
    mouseInputMove(clampTo(mouseDriver.x + dx, INT16_MIN, INT16_MAX), clampTo(mouseDriver.y + down / 2, INT16_MIN, INT16_MAX));
}

void mouseInputButton(uint16_t button, bool down) {
    if (!present() || button > 1) return;
    uint16_t bit = static_cast<uint16_t>(1u << button);
    bool held = (mouseDriver.buttons & bit) != 0;
    if (down && !held) {
        mouseDriver.buttons = static_cast<uint16_t>(mouseDriver.buttons | bit);
        ++mouseDriver.presses[button];
    } else if (!down && held) {
        mouseDriver.buttons = static_cast<uint16_t>(mouseDriver.buttons & ~bit);
        ++mouseDriver.releases[button];
    }
}

void drawMousePointer(uint32_t* rgb, int width, int height) {
    if (!mousePointerVisible()) return;
    if (adapter.mode != 0x10 && adapter.mode != 0x12) return;  // graphics pointer only
    if (adapter.mode == 0x10 && mouseDriver.displayPage != adapter.displayPage) return;  // drawn on the hidden page
    int left = mouseDriver.x - mouseDriver.hotX;
    int top = mouseDriver.y - mouseDriver.hotY;
    for (int row = 0; row < 16; ++row) {
        int y = top + row;
        if (y < 0 || y >= height || y >= displayedHeight()) continue;
        for (int column = 0; column < 16; ++column) {
            int x = left + column;
            if (x < 0 || x >= width || x >= displayedWidth()) continue;
            uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
            uint8_t keep = (mouseDriver.screenMask[row] & bit) ? 0x0F : 0x00;
            uint8_t flip = (mouseDriver.cursorMask[row] & bit) ? 0x0F : 0x00;
            if (keep == 0x0F && flip == 0) continue;
            uint8_t index = static_cast<uint8_t>((displayedPixel(x, y) & keep) ^ flip);
            rgb[y * width + x] = displayedColour(index);
        }
    }
}

void resetMouseDriver() { mouseDriver = MouseDriverState{}; }
