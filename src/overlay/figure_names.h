// The constellations' names beside their figures.
#pragma once
#include <cstdint>

// Logical colour of the names: a mid grey, drawn without a background so the
// stars and lines between the letters stay visible.
constexpr uint8_t figureNameColour = 4;
constexpr int figureNameCapacity = 88;

// Writes each constellation's name in the small font around the mean pixel
// of its figure stars inside the star field, after the star labels: a name
// never covers a label, another name or the command bar; it moves up or down
// a few rows to find room, else it is left out. Needs projectFigureStars of
// this frame.
void drawFigureNames();

// The names placed by the last pass: constellation and top-left pixel.
struct PlacedFigureName { int16_t constellation; int16_t x, y; };
extern int16_t figureNameCount;
extern PlacedFigureName figureNamesPlaced[figureNameCapacity];

void resetFigureNames();
