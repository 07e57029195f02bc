// Warp travel, spins, rolls, drifts and the Fast/Smooth motion profile.
#pragma once
#include <cstdint>

// The ten motion flags, in the order advanceMotions tests them.
extern uint8_t pitchUpSpin, pitchDownSpin, turnRightSpin, turnLeftSpin;
extern uint8_t clockwiseRoll, anticlockwiseRoll;
extern uint8_t upDrift, downDrift, rightDrift, leftDrift;

extern uint16_t warpOn;
extern uint16_t warpReversed;     // initial 1
extern uint8_t speedLevel;        // 0..9, initial 3

extern uint8_t fastMode;          // initial 1 (Fast)
extern uint16_t travelSteps, faceSteps, exploreLegSteps, exploreFaceSteps, nearFaceSteps;
extern float spinAngle, stepAngle;

void advanceMotions();
void warpStep();
void stopAllMotions();
void applyMotionProfile();
bool anyMotionFlagOn();           // one of the ten flags; warp and exploring not included

void resetFlight();
