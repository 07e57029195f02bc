// Facts about the emulated PC that the program probes at start-up.
// Hosts and tests set them from the command line before the program runs.
#pragma once
#include <cstdint>

enum class CpuClass : uint8_t { i8086, i286, i386 };
enum class AdapterKind : uint8_t { vga, ega, none };

struct MachineFacts {
    CpuClass cpu = CpuClass::i386;
    bool coprocessor = true;
    AdapterKind adapter = AdapterKind::vga;
    uint32_t memoryKb = 640;  // budget for allocateBlock, in KB of 1024 bytes
    bool mouse = true;
};

extern MachineFacts machine;

// Returns every piece of emulated hardware state (video memory, palettes,
// keyboard buffer, mouse driver, memory blocks, console) to power-on values,
// keeping the facts: what a run does when it powers the machine on.
// (resetMachine, with the hosts, resets the facts and the host as well.)
void resetHardware();

// What the flags register reads back after `written` was stored in it:
// an 8086 forces bits 12..15 to 1, a 286 in real mode forces bits 12..14 to 0,
// a 386 keeps them.
uint16_t flagsRoundTrip(uint16_t written);
