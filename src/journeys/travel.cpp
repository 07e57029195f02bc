// Journeys: straight flights, animated turns and the explore tour. Each runs
// to its end and draws its own frames.
#include "journeys/travel.h"

#include "display/mouse.h"
#include "display/present.h"
#include "display/text.h"
#include "display/video_modes.h"
#include "flight/motion.h"
#include "flight/turning.h"
#include "geometry/view_state.h"
#include "overlay/labels.h"
#include "overlay/status_lines.h"
#include "projection/projection.h"
#include "render/scene.h"

uint8_t exploreBackward = 0;
double exploreReach = 0.0;

namespace {

// Thresholds on the cosine between the view axis and the target direction.
constexpr double coarseTurnBelow = 0.87;
constexpr double mediumTurnBelow = 0.98;
constexpr double nearlyAheadAbove = 0.86;
constexpr double nearlyBehindBelow = -0.99;
constexpr int halfTurnFrames = 9;
constexpr double halfTurnStepDegrees = 20.0;

void movePointer(int16_t x, int16_t y) {
    if (mousePresent) mouseSetPosition(x, y);
}

void centrePointer() {
    movePointer(screenCentreX, screenCentreY);
}

// The journey's end leaves the back frame alone: the lines that change with
// the position are written straight onto the visible one.
void refreshPositionLines() {
    textOnVisibleFrame = 1;
    drawToSunLine();
    for (int k = 1; k <= 4; ++k) drawNearLine(k);
    textOnVisibleFrame = 0;
}

// n equal steps along u, one forward-flight frame per step.
void flySteps(const Vector& u, double length, uint16_t steps) {
    const double stepLength = length / steps;
    for (uint16_t i = 0; i < steps; ++i) {
        cameraPosition.addScaled(u, stepLength);
        resetCandidates();
        labelCount = 0;
        redrawForward();
    }
}

void fineTurnToward(const Point& target) {
    turnToward(target, 1.0);
    turnToward(target, 0.1);
}

}  // namespace

void flyTo(const Point& target, uint16_t steps) {
    stopAllMotions();
    const Point d = target - cameraPosition;
    const double len = d.length();
    if (len <= astronomicalUnit / 2) {
        redrawFull();
    } else {
        const Vector u = normalised(asVector(d));
        resetCandidates();
        warpOn = 1;
        flySteps(u, len, steps);
    }
    labelCount = 0;
    resetCandidates();
    updateStarDirections();
    warpOn = 0;
    refreshPositionLines();
    centrePointer();
}

void travelToStar(StarIndex star, uint16_t steps) {
    stopAllMotions();
    trackedStar = star;
    warpOn = 1;
    // Arrive one AU short along the current line of sight, so the star ends
    // dead ahead whatever the direction of the flight.
    Point arrival = fromStar(star);
    arrival.addScaled(-cameraFrame.forward, astronomicalUnit);
    if (arrival == cameraPosition) {
        warpOn = 0;
        trackedStar = noStar;
        return;
    }
    if (steps > 1) {
        const Point d = arrival - cameraPosition;
        const double len = d.length();
        const Vector u = normalised(asVector(d));
        resetCandidates();
        flySteps(u, len, steps);
    } else {
        cameraPosition = arrival;
    }
    trackedStar = noStar;
    labelCount = 0;
    resetCandidates();
    updateStarDirections();
    recentreMouseAtFlip = 1;
    warpOn = 0;
    if (steps == 1) {
        redrawTurned();
    } else {
        refreshPositionLines();
    }
}

void faceTarget(const Point& target, uint16_t steps) {
    const Point toTarget = target - cameraPosition;
    // Callers never aim at the camera itself; should it happen, treat the
    // target as straight ahead rather than work with an undefined angle.
    const double c = toTarget.length() > 0.0
                         ? dot(cameraFrame.forward, normalised(asVector(toTarget)))
                         : 1.0;
    const ViewFrame orig = cameraFrame;

    // The final orientation first, undrawn, coarse to fine.
    if (c < coarseTurnBelow) turnToward(target, 10.0);
    if (c < mediumTurnBelow) turnToward(target, 3.0);
    turnToward(target, 1.0);
    turnToward(target, 0.1);
    const ViewFrame finalFrame = cameraFrame;

    if (c > nearlyAheadAbove) steps = nearFaceSteps;

    if (c > nearlyBehindBelow) {
        for (uint16_t i = 1; i <= steps; ++i) {
            cameraFrame.blend(static_cast<double>(i) / steps, orig, finalFrame);
            labelCount = 0;
            redrawTurned();
            if (!fastMode && trackedStar != noStar && starClass[trackedStar] != 0) {
                movePointer(screenX[trackedStar], screenY[trackedStar]);
            }
        }
        cameraFrame = finalFrame;
    } else {
        // Blending nearly opposite frames would pass through a degenerate
        // one, so a target behind is shown as a half turn to the right.
        if (!fastMode) {
            cameraFrame = orig;
            for (int i = 0; i < halfTurnFrames; ++i) {
                cameraFrame.turnRight(halfTurnStepDegrees);
                redrawTurned();
            }
        }
        cameraFrame = finalFrame;
        redrawTurned();
    }
    centrePointer();
}

void exploreStep() {
    const ViewFrame saved = cameraFrame;
    resetCandidates();
    // The search looks along the tour direction; the view itself stays.
    fineTurnToward(exploreHeading);
    projectForwardFlight();
    StarIndex next = pickExploreTarget();

    if (next == noStar) {
        cameraFrame.right = -cameraFrame.right;
        cameraFrame.forward = -cameraFrame.forward;
        takeViewSnapshot();
        // The first search dropped every star behind it from the candidates;
        // they are exactly the ones wanted now.
        resetCandidates();
        projectForwardFlight();
        next = pickExploreTarget();
        if (next == noStar) {
            cameraFrame = saved;
            exploreOn = 0;
            projectedFrom = targetPosition;
            redrawFull();
            return;
        }
    }

    const Point destination = fromStar(next);
    exploreReach = (destination - exploreOrigin).length();
    const Point start = cameraPosition;
    cameraFrame = saved;
    exploreLeg(destination, start, exploreBackward ? exploreOrigin : destination, exploreLegSteps);
}

void exploreLeg(const Point& destination, const Point& start, const Point& lookAt, uint16_t steps) {
    const Point d = destination - start;
    const double len = d.length();
    // The leg ends one AU before the destination.
    const double stepLength = (len - astronomicalUnit) / steps;
    const Vector u = normalised(asVector(d));

    resetCandidates();
    cameraPosition.addScaled(u, stepLength);
    updateStarDirections();
    if (exploreBackward) {
        fineTurnToward(lookAt);
    } else {
        faceTarget(lookAt, exploreFaceSteps);
    }
    for (uint16_t i = 1; i < steps; ++i) {
        cameraPosition.addScaled(u, stepLength);
        updateStarDirections();
        fineTurnToward(lookAt);
        redrawTurned();
    }
}

StarIndex pickExploreTarget() {
    for (const StarIndex entry : nearestStars) {
        if (entry == noStar) return noStar;
        if ((fromStar(entry) - exploreOrigin).length() > exploreReach + astronomicalUnit / 2) return entry;
    }
    return noStar;
}

void resetJourneys() {
    exploreBackward = 0;
    exploreReach = 0.0;
}
