// The status panel at the bottom of the screen.
#pragma once
#include <cstdint>
#include "catalog/catalog.h"

extern uint8_t statusPanelOn, toSunLineOn, centerLineOn, nearestLineOn;
extern uint8_t near2LineOn, near3LineOn, near4LineOn, mouseLineOn;
extern int16_t panelBaseY;        // 472 on VGA, 342 on EGA

struct StarMagnitudes { double here, absolute, fromEarth; };  // H, A, E
StarMagnitudes starMagnitudes(StarIndex s, double distanceLy);

void drawToSunLine();
void drawNearLine(int k);
void drawCenterLine();
void drawMouseLine();

void resetStatusLines();
