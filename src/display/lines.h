// One-pixel lines into the frame being drawn, clipped to a rectangle.
#pragma once
#include <cstdint>

// Inclusive pixel bounds; empty when right < left or bottom < top.
struct PixelRect { int32_t left, top, right, bottom; };

// Draws the line from (x0, y0) to (x1, y1), both ends included, in a logical
// colour, touching only pixels inside `field` and outside `hole` (pass an
// empty rectangle for no hole). Ends may lie far outside the screen: the
// line is cut to the field before a pixel is stepped.
void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour, const PixelRect& field,
              const PixelRect& hole);
