#include "machine/machine.h"

#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "machine/services.h"
#include "machine/video.h"

MachineFacts machine;

void resetHardware() {
    resetVideo();
    keyboardClear();
    keyboardSetShift(0);
    resetMouseDriver();
    resetServices();
}

uint16_t flagsRoundTrip(uint16_t written) {
    switch (machine.cpu) {
    case CpuClass::i8086: return static_cast<uint16_t>(written | 0xF000u);
    case CpuClass::i286: return static_cast<uint16_t>(written & 0x0FFFu);
    case CpuClass::i386: break;
    }
    return written;
}
