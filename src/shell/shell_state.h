// What the shell decides and reads across its files: the coprocessor report
// and the frame step's words. The facts and switches lower layers read live
// with their lowest reader; included here so the shell sees them in one place.
#pragma once
#include <cstdint>
#include "flight/flight_state.h"           // motionHappened
#include "overlay/status_lines.h"          // blandColours
#include "projection/projection_state.h"   // cpuIs386, drawnStarCount

// Start-up fact (set once by programMain).
extern uint16_t coprocessorPresent;

// The frame step's words.
extern uint16_t redrawWanted;
extern uint16_t mouseCommand;
extern uint16_t frameActivity;
extern uint16_t quitRequested;
