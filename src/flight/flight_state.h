// The flight flags and the motion profile's step counts, read by the journeys
// and the shell; the warp switches the panel shows live with it
// (overlay/status_lines.h). Declarations only.
#pragma once
#include <cstdint>
#include "overlay/status_lines.h"

// The ten motion flags, in the order advanceMotions tests them.
extern uint8_t pitchUpSpin, pitchDownSpin, turnRightSpin, turnLeftSpin;
extern uint8_t clockwiseRoll, anticlockwiseRoll;
extern uint8_t upDrift, downDrift, rightDrift, leftDrift;

extern uint16_t travelSteps, faceSteps, exploreLegSteps, exploreFaceSteps, nearFaceSteps;
extern float spinAngle, stepAngle;

// The explore tour's switch: stopping all motions ends the tour too.
extern uint8_t exploreOn;
// The frame step's word for "the view moved this frame".
extern uint16_t motionHappened;
