#include "machine/keyboard.h"

int16_t pendingScanCode = -1;

namespace {

KeyStroke buffer[keyboardBufferSlots];
int head = 0;   // next key to read
int count = 0;
uint8_t shiftFlags = 0;

}  // namespace

void keyboardPush(KeyStroke key) {
    if (count == keyboardBufferSlots) return;  // the BIOS beeps and drops it
    buffer[(head + count) % keyboardBufferSlots] = key;
    ++count;
}

bool keyboardHasKey() { return count > 0; }

KeyStroke keyboardPop() {
    if (count == 0) return {0, 0};
    KeyStroke key = buffer[head];
    head = (head + 1) % keyboardBufferSlots;
    --count;
    return key;
}

void keyboardSetShift(uint8_t flags) { shiftFlags = flags; }

uint8_t keyboardShift() { return shiftFlags; }

void keyboardClear() {
    head = 0;
    count = 0;
    pendingScanCode = -1;
}
