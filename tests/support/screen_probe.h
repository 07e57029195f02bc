// Reading back what the user sees: colours on the visible VGA screen and
// where the pointer is.
#pragma once
#include <cstdint>

// Logical colour of the pixel (x, y), through the inverse of the colour
// table; -1 when no logical colour maps to it.
int logicalColourAt(int x, int y);

// The pointer's position as the mouse driver reports it.
void pointerAt(int16_t& x, int16_t& y);
