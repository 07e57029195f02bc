// The BIOS keyboard buffer: (scan code, character) pairs, and the shift flags.
#pragma once
#include <cstdint>

struct KeyStroke { uint8_t scan; uint8_t character; };

void keyboardPush(KeyStroke key);     // dropped when the buffer is full
bool keyboardHasKey();
KeyStroke keyboardPop();
void keyboardSetShift(uint8_t flags); // bit 0 right Shift, bit 1 left Shift
uint8_t keyboardShift();
void keyboardClear();
