// The status panel at the bottom of the screen.
#pragma once
#include <cstdint>
#include <string>
#include "catalog/catalog.h"

extern uint8_t statusPanelOn, toSunLineOn, centerLineOn, nearestLineOn;
extern uint8_t near2LineOn, near3LineOn, near4LineOn, mouseLineOn;
extern int16_t panelBaseY;        // 472 on VGA, 342 on EGA

// The warp switches and motion profile the panel shows; the flight and the
// keys set them, the composer reads warp too.
extern uint16_t warpOn;
extern uint16_t warpReversed;     // initial 1
extern uint8_t speedLevel;        // 0..9, initial 3
extern uint8_t fastMode;          // initial 1 (Fast)
// The key table's bland-colours switch.
extern uint8_t blandColours;

struct StarMagnitudes { double here, absolute, fromEarth; };  // H, A, E
StarMagnitudes starMagnitudes(StarIndex s, double distanceLy);

void drawToSunLine();
void drawNearLine(int k);
void drawCenterLine();
void drawMouseLine();

void resetStatusLines();

// The panel's lines in stacking order, bottom first.
enum class StatusLine : uint8_t { toSun, center, near4, near3, near2, nearest, mouse };
constexpr int statusLineCount = 7;
constexpr int16_t statusLineChars = 80;     // at most this many cells per line
constexpr int16_t warpColumnX = 448;        // "Warp" on the bottom line
constexpr int16_t speedColumnX = 480;       // ":%2i   Speed:..." on the bottom line

// The switch of a line (the "Mouse" line also needs the mouse in use to be drawn).
uint8_t statusLineSwitch(StatusLine line);
// Top pixel row of a line: 8 rows up for every switched-on line below it,
// whether or not that line is actually drawn.
int16_t statusLineRow(StatusLine line);
// Whether a draw call for the line would draw anything now.
bool statusLineShown(StatusLine line);

// The texts the lines draw, formatted from the current state; the drawing
// cuts them to their cell counts (80 for star lines).
std::string toSunMainText();    // columns 0..56
std::string toSunSpeedText();   // from column 60, 20 cells drawn
std::string nearLineText(int k);
std::string centerLineText();
std::string mouseLineText();
