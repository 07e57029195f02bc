// The BIOS keyboard buffer: (scan code, character) pairs, and the shift flags.
#pragma once
#include <cstdint>

struct KeyStroke { uint8_t scan; uint8_t character; };

constexpr int keyboardBufferSlots = 15;  // like the BIOS's 16-word ring

// Shift-flag bits, as the BIOS keeps them.
constexpr uint8_t rightShiftFlag = 0x01;
constexpr uint8_t leftShiftFlag = 0x02;
constexpr uint8_t ctrlFlag = 0x04;
constexpr uint8_t altFlag = 0x08;

void keyboardPush(KeyStroke key);     // dropped when the buffer is full
bool keyboardHasKey();
KeyStroke keyboardPop();
void keyboardSetShift(uint8_t flags); // bit 0 right Shift, bit 1 left Shift
uint8_t keyboardShift();
void keyboardClear();                 // empties the buffer and the pending scan code

// The scan code that readKey still owes after it returned 0 for an extended
// key; -1 when none.
extern int16_t pendingScanCode;
