// The two built-in fonts and text drawing.
#pragma once
#include <cstdint>

extern const uint8_t largeFont[92 * 8];  // codes 20h..7Bh, 8 rows each
extern const uint8_t smallFont[92 * 8];  // rows 0..4, columns 1..5 used
extern uint8_t textOnVisibleFrame;

// The lowest row a cell may start on: a cell starting lower would run past
// row 479 and is dropped whole (as is one starting right of column 632).
constexpr int16_t lowestCellTop = 472;

void drawChar(int16_t code, int16_t x, int16_t y);
void drawSmallChar(int16_t code, int16_t x, int16_t y);
void drawText(int16_t x, int16_t y, const char* text);
void drawTextN(int16_t x, int16_t y, const char* text, int16_t n);
void drawSmallText(const char* text, int16_t x, int16_t y);
// As drawSmallText, but only the glyphs' pixels are written (in textColour):
// what lies between the letters stays visible.
void drawSmallTextOver(const char* text, int16_t x, int16_t y);

void resetText();
