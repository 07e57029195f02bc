// The adapter's own character set, used for the text screen and for
// teletype output in graphics modes. 8 x 8 cells, bit 7 = leftmost pixel.
#pragma once
#include <cstdint>

constexpr int biosFontFirst = 32;
constexpr int biosFontCount = 96;   // codes 32..127; other codes show as 127 (a box)

// The 8 rows of the glyph of character code c.
const uint8_t* biosGlyph(uint8_t c);
