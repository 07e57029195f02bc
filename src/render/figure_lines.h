// The constellation figures drawn into the star field.
#pragma once
#include <cstdint>

// 0 off, 1 lines, 2 lines and the constellations' names. The 'K' key cycles it.
extern uint8_t figureMode;
constexpr uint8_t figureModeCount = 3;
// The lines' logical colour: a dim blue that every mode shows (VGA 16
// colours: blue 29/63; 8 colours: blue; EGA: blue), unlike any star's grey.
constexpr uint8_t figureLineColour = 12;

// Projects the figure stars and draws every segment in front of the camera,
// one pixel wide, cut to the star field. The frame composer calls it before
// the stars are plotted, so stars and labels stay on top.
void drawFigureLines();

void resetFigureLines();
