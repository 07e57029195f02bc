// The program's side of the mouse driver: wrappers, pointer shape, the click
// classifier and the picker's key emulation.
#pragma once
#include <cstdint>

extern uint16_t mousePresent;
extern uint16_t mouseInUse;
extern int16_t pickerMotionX, pickerMotionY;
extern const uint16_t pointerShape[32];  // screen mask, then cursor mask

uint16_t mouseReset();             // also stores the result in mousePresent
void mouseShowPointer();
void mouseHidePointer();
void mouseGetState(int16_t& x, int16_t& y, uint16_t& buttons);
void mouseSetPosition(int16_t x, int16_t y);
uint16_t mousePressCount(uint16_t button);
uint16_t mouseReleaseCount(uint16_t button);

void showPointer();                // only while mouseInUse
void hidePointer();
// 0 none, 1 left, 2 right, 3 left double, 4 right double; no double clicks
// while warping.
uint16_t mouseClickKind(uint16_t warpOn);
uint16_t pickerMouseKey();         // 0, 13, 328, 336, 331, 333

void resetMouse();
