// Warp travel, the continuous spins, rolls and drifts, and the motion profile.
#include "flight/motion.h"

#include "flight/turning.h"
#include "geometry/view_state.h"
#include "projection/projection.h"

uint8_t pitchUpSpin = 0, pitchDownSpin = 0, turnRightSpin = 0, turnLeftSpin = 0;
uint8_t clockwiseRoll = 0, anticlockwiseRoll = 0;
uint8_t upDrift = 0, downDrift = 0, rightDrift = 0, leftDrift = 0;

uint8_t exploreOn = 0;
uint16_t motionHappened = 0;

uint16_t travelSteps = 1, faceSteps = 1, exploreLegSteps = 10, exploreFaceSteps = 5, nearFaceSteps = 1;
float spinAngle = 5.0f, stepAngle = 2.0f;

namespace {

void drift(const Vector& axis, double sign) {
    motionHappened = 1;
    cameraPosition.addScaled(axis, sign * stepLengths[speedLevel]);
    updateStarDirections();
}

}  // namespace

void advanceMotions() {
    // Rotations first, so a drift in the same frame follows the turned axes.
    const double angle = spinAngle;
    if (pitchUpSpin) { cameraFrame.turnUp(angle); motionHappened = 1; }
    if (pitchDownSpin) { cameraFrame.turnDown(angle); motionHappened = 1; }
    if (turnRightSpin) { cameraFrame.turnRight(angle); motionHappened = 1; }
    if (turnLeftSpin) { cameraFrame.turnLeft(angle); motionHappened = 1; }
    if (clockwiseRoll) { cameraFrame.rollClockwise(angle); motionHappened = 1; }
    if (anticlockwiseRoll) { cameraFrame.rollAnticlockwise(angle); motionHappened = 1; }

    if (upDrift) drift(cameraFrame.down, -1.0);
    if (downDrift) drift(cameraFrame.down, 1.0);
    if (rightDrift) drift(cameraFrame.right, 1.0);
    if (leftDrift) drift(cameraFrame.right, -1.0);

    if (warpOn) {
        motionHappened = 1;
        warpStep();
    }
}

void warpStep() {
    double limit = ly10000;
    double step = stepLengths[speedLevel];
    if (warpReversed) step = -step;
    const double before = cameraPosition.length();
    // A camera already past the inner edge may roam out to the outer one.
    if (before > limit) limit = ly25000;

    // Read before the move: the list left by the last recomputation.
    const bool nothingAround = cpuIs386 != 0 && nearestStars[0] == noStar;

    cameraPosition.addScaled(warpDirection, step);
    const double after = cameraPosition.length();
    // Beyond the outer edge a step that brings the camera closer is let
    // through; otherwise the camera could never warp back in from there.
    const bool pastEdge = after > limit && after > before;
    if (!pastEdge && !nothingAround) return;

    // Turn back: undo the step and face the Sun; the next frames fly home.
    cameraPosition.addScaled(warpDirection, -step);
    updateStarDirections();
    turnToward(targetPosition, 1.0);
    turnToward(targetPosition, 0.1);
    warpDirection = cameraFrame.forward;
    warpReversed = 0;
}

void stopAllMotions() {
    pitchUpSpin = pitchDownSpin = turnRightSpin = turnLeftSpin = 0;
    clockwiseRoll = anticlockwiseRoll = 0;
    upDrift = downDrift = rightDrift = leftDrift = 0;
    warpOn = 0;
    exploreOn = 0;
}

void applyMotionProfile() {
    if (fastMode) {
        travelSteps = 1;
        faceSteps = 1;
        exploreLegSteps = 10;
        exploreFaceSteps = 5;
        nearFaceSteps = 1;
        spinAngle = 5.0f;
        stepAngle = 2.0f;
    } else {
        travelSteps = 20;
        faceSteps = 20;
        exploreLegSteps = 20;
        exploreFaceSteps = 10;
        nearFaceSteps = 5;
        spinAngle = 2.0f;
        stepAngle = 1.0f;
    }
}

bool anyMotionFlagOn() {
    return (pitchUpSpin | pitchDownSpin | turnRightSpin | turnLeftSpin | clockwiseRoll |
            anticlockwiseRoll | upDrift | downDrift | rightDrift | leftDrift) != 0;
}

void resetFlight() {
    pitchUpSpin = pitchDownSpin = turnRightSpin = turnLeftSpin = 0;
    clockwiseRoll = anticlockwiseRoll = 0;
    upDrift = downDrift = rightDrift = leftDrift = 0;
    exploreOn = 0;
    motionHappened = 0;
    applyMotionProfile();
}
