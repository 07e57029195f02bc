#include "platform/machine.h"

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/services.h"
#include "platform/video.h"

MachineFacts machine;

void resetHardware() {
    resetVideo();
    keyboardClear();
    keyboardSetShift(0);
    resetMouseDriver();
    resetServices();
    resetHost();
}

void resetMachine() {
    machine = MachineFacts{};
    resetHardware();
}

uint16_t flagsRoundTrip(uint16_t written) {
    switch (machine.cpu) {
    case CpuClass::i8086: return static_cast<uint16_t>(written | 0xF000u);
    case CpuClass::i286: return static_cast<uint16_t>(written & 0x0FFFu);
    case CpuClass::i386: break;
    }
    return written;
}
