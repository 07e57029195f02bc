// The program's side of the mouse driver.
#include "display/mouse.h"

#include "machine/key_codes.h"
#include "machine/mouse_driver.h"
#include "machine/services.h"

uint16_t mousePresent = 0;
uint16_t mouseInUse = 0;
int16_t pickerMotionX = 0, pickerMotionY = 0;

// Four short diagonal strokes at the corners of an empty square around the
// hot spot (8, 8); everything else under the pointer shows through.
const uint16_t pointerShape[32] = {
    // screen mask
    0xFFFF, 0xFFFF, 0xFFFF, 0xEFF7, 0xF7EF, 0xFBDF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFBDF, 0xF7EF, 0xEFF7, 0xFFFF, 0xFFFF, 0xFFFF,
    // cursor mask
    0x0000, 0x0000, 0x0000, 0x1008, 0x0810, 0x0420, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0420, 0x0810, 0x1008, 0x0000, 0x0000, 0x0000,
};

namespace {

constexpr uint16_t leftButton = 0;
constexpr uint16_t rightButton = 1;
constexpr uint32_t leftDoubleClickMs = 175;
constexpr uint32_t rightDoubleClickMs = 250;
constexpr int16_t pickerColumnMickeys = 40;
constexpr int16_t pickerRowMickeys = 5;

// Waits until the button has been released. The driver counts the release
// at interrupt time; a button that is already up ends the wait too, because
// its release may have been taken by an earlier call (a left and a right
// click both made since the last call: the left call drops pending
// releases), and waiting for its count would hang until the next click.
void waitForRelease(uint16_t button) {
    const uint16_t held = static_cast<uint16_t>(1u << button);
    for (;;) {
        int16_t x = 0, y = 0;
        uint16_t buttons = 0;
        mouseGetState(x, y, buttons);
        // The count is read after the state, so a release that came in
        // between is taken now and not left for a later call.
        if (mouseReleaseCount(button) != 0 || (buttons & held) == 0) return;
    }
}

int16_t wrapAdd(int16_t a, int16_t b) { return static_cast<int16_t>(a + b); }

}  // namespace

// Without a driver (mousePresent 0) none of the wrappers reaches it.

uint16_t mouseReset() {
    mousePresent = int33Reset();
    if (mousePresent) int33SetGraphicsPointer(8, 8, pointerShape);
    return mousePresent;
}

void mouseShowPointer() {
    if (mousePresent) int33ShowPointer();
}

void mouseHidePointer() {
    if (mousePresent) int33HidePointer();
}

void mouseGetState(int16_t& x, int16_t& y, uint16_t& buttons) {
    x = 0;
    y = 0;
    buttons = 0;
    if (mousePresent) int33GetState(x, y, buttons);
}

void mouseSetPosition(int16_t x, int16_t y) {
    if (mousePresent) int33SetPosition(x, y);
}

uint16_t mousePressCount(uint16_t button) { return mousePresent ? int33PressCount(button) : 0; }

uint16_t mouseReleaseCount(uint16_t button) { return mousePresent ? int33ReleaseCount(button) : 0; }

void showPointer() {
    if (mouseInUse) mouseShowPointer();
}

void hidePointer() {
    if (mouseInUse) mouseHidePointer();
}

uint16_t mouseClickKind(uint16_t warpOn) {
    uint16_t result = 0;
    if (mousePressCount(leftButton) != 0) {
        result = 1;
        waitForRelease(leftButton);
        if (!warpOn) {
            pauseMs(leftDoubleClickMs);
            if (mousePressCount(leftButton) != 0) result = 3;
        }
    } else if (mousePressCount(rightButton) != 0) {
        result = 2;
        waitForRelease(rightButton);
        if (!warpOn) {
            pauseMs(rightDoubleClickMs);
            if (mousePressCount(rightButton) != 0) result = 4;
        }
    }
    // Releases still pending (the second click of a double-click) are dropped.
    mouseReleaseCount(leftButton);
    mouseReleaseCount(rightButton);
    return result;
}

uint16_t pickerMouseKey() {
    if (mousePressCount(leftButton) != 0) {
        waitForRelease(leftButton);
        return keyEnter;
    }
    if (mousePressCount(rightButton) != 0) {
        waitForRelease(rightButton);
        return keyEnter;
    }
    int16_t mx = 0, my = 0;
    if (mousePresent) int33ReadMotion(mx, my);

    if (mx != 0) {
        pickerMotionX = wrapAdd(pickerMotionX, mx);
        if (pickerMotionX >= pickerColumnMickeys) {
            pickerMotionX = pickerMotionY = 0;
            return keyRight;
        }
        if (pickerMotionX <= -pickerColumnMickeys) {
            pickerMotionX = pickerMotionY = 0;
            return keyLeft;
        }
    }
    if (my == 0) return 0;
    pickerMotionY = wrapAdd(pickerMotionY, my);
    // After a row step the accumulator goes back to its value before this
    // reading, so steady motion keeps stepping once it is near the threshold.
    if (pickerMotionY >= 0) {
        if (pickerMotionY < pickerRowMickeys) return 0;
        pickerMotionY = wrapAdd(pickerMotionY, static_cast<int16_t>(-my));
        return keyDown;
    }
    if (pickerMotionY > -pickerRowMickeys) return 0;
    pickerMotionY = wrapAdd(pickerMotionY, static_cast<int16_t>(-my));
    return keyUp;
}

void resetMouse() {
    mousePresent = 0;
    mouseInUse = 0;
    pickerMotionX = 0;
    pickerMotionY = 0;
}
