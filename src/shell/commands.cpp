#include "shell/commands.h"

#include <iterator>

#include "display/mouse.h"
#include "display/text.h"
#include "display/video_modes.h"
#include "flight/motion.h"
#include "geometry/view_state.h"
#include "journeys/travel.h"
#include "machine/key_codes.h"
#include "machine/services.h"
#include "overlay/command_bar.h"
#include "overlay/labels.h"
#include "overlay/picker.h"
#include "overlay/status_lines.h"
#include "projection/projection.h"
#include "render/figure_lines.h"
#include "render/scene.h"
#include "shell/main_loop.h"
#include "shell/startup.h"


namespace {


constexpr uint16_t leftButton = 0;
constexpr uint16_t rightButton = 1;

constexpr double pageTurnDegrees = 15.0;
constexpr double reverseTurnDegrees = 5.0;
constexpr int reverseTurnFrames = 36;
constexpr double outerEdgeLy = 25000.0;
constexpr double innerEdgeLy = 10000.0;
constexpr uint8_t lastLabelLevel = 14;
constexpr uint8_t lowestPalette = 1;
constexpr uint8_t highestPalette = 5;
constexpr uint32_t typeaheadPauseMs = 1000;

// --- small helpers -------------------------------------------------------

// The main loop draws nothing more for this command: it drew its own frames
// or changed nothing visible.
void noRedraw() {
    redrawWanted = 0;
    mouseCommand = 0;
}

bool shiftHeld() { return (shiftState() & 0x03) != 0; }

void toggle(uint8_t& flag) { flag = flag != 0 ? 0 : 1; }
void toggle(uint16_t& flag) { flag = flag != 0 ? 0 : 1; }

// Switching one motion of an opposed pair on or off always stops its partner.
void toggleAgainst(uint8_t& motion, uint8_t& partner) {
    toggle(motion);
    partner = 0;
}

double stepLength() { return stepLengths[speedLevel]; }

void moveCamera(const Vector& axis, double distance) {
    cameraPosition.addScaled(axis, distance);
    updateStarDirections();
}

Point scaled(const Point& p, double factor) { return {p.x * factor, p.y * factor, p.z * factor}; }

bool hasFastArithmetic() { return cpuIs386 != 0 || coprocessorPresent != 0; }

void halfTurnInPlace() {
    cameraFrame.right = -cameraFrame.right;
    cameraFrame.forward = -cameraFrame.forward;
}

void drawOnVisibleScreen(void (*draw)()) {
    textOnVisibleFrame = 1;
    draw();
    textOnVisibleFrame = 0;
}

void redrawToSunLine() {
    hidePointer();
    drawOnVisibleScreen(drawToSunLine);
    showPointer();
}

void redrawWarpLines() {
    textOnVisibleFrame = 1;
    drawToSunLine();
    for (int k = 1; k <= 4; ++k) drawNearLine(k);
    textOnVisibleFrame = 0;
}

void centrePointer() {
    if (mousePresent != 0) mouseSetPosition(screenCentreX, screenCentreY);
}

void discardPresses() {
    (void)mousePressCount(leftButton);
    (void)mousePressCount(rightButton);
}

// One key as the keyboard gives it: for an extended key, its second code
// without the 256 that the key table adds.
uint16_t readRawAnswer() {
    const uint8_t first = readKey();
    return first != 0 ? first : readKey();
}

void discardOneKey() { (void)readRawAnswer(); }

// Faces a point unless the camera stands exactly on it, where there is no
// direction to turn to.
void faceUnlessHere(const Point& target) {
    if (target == cameraPosition) return;
    faceTarget(target, faceSteps);
}

// --- turning -------------------------------------------------------------

void turnUpKey() {
    if (shiftHeld()) {
        toggleAgainst(pitchUpSpin, pitchDownSpin);
        noRedraw();
        return;
    }
    pitchUpSpin = pitchDownSpin = 0;
    cameraFrame.turnUp(stepAngle);
}
void turnDownKey() {
    if (shiftHeld()) {
        toggleAgainst(pitchDownSpin, pitchUpSpin);
        noRedraw();
        return;
    }
    pitchUpSpin = pitchDownSpin = 0;
    cameraFrame.turnDown(stepAngle);
}
void turnRightKey() {
    if (shiftHeld()) {
        toggleAgainst(turnRightSpin, turnLeftSpin);
        noRedraw();
        return;
    }
    turnRightSpin = turnLeftSpin = 0;
    cameraFrame.turnRight(stepAngle);
}
void turnLeftKey() {
    if (shiftHeld()) {
        toggleAgainst(turnLeftSpin, turnRightSpin);
        noRedraw();
        return;
    }
    turnRightSpin = turnLeftSpin = 0;
    cameraFrame.turnLeft(stepAngle);
}
void pitchUpSpinKey() { toggleAgainst(pitchUpSpin, pitchDownSpin); noRedraw(); }
void pitchDownSpinKey() { toggleAgainst(pitchDownSpin, pitchUpSpin); noRedraw(); }
void turnRightSpinKey() { toggleAgainst(turnRightSpin, turnLeftSpin); noRedraw(); }
void turnLeftSpinKey() { toggleAgainst(turnLeftSpin, turnRightSpin); noRedraw(); }

void pageUpKey() {
    pitchUpSpin = pitchDownSpin = 0;
    cameraFrame.turnUp(pageTurnDegrees);
}
void pageDownKey() {
    pitchUpSpin = pitchDownSpin = 0;
    cameraFrame.turnDown(pageTurnDegrees);
}
void tabKey() {
    turnRightSpin = turnLeftSpin = 0;
    cameraFrame.turnRight(pageTurnDegrees);
}
void shiftTabKey() {
    turnRightSpin = turnLeftSpin = 0;
    cameraFrame.turnLeft(pageTurnDegrees);
}

// --- rolls and drifts ----------------------------------------------------

void clockwiseRollKey() { toggleAgainst(clockwiseRoll, anticlockwiseRoll); }
void anticlockwiseRollKey() { toggleAgainst(anticlockwiseRoll, clockwiseRoll); }
void clockwiseStepKey() {
    clockwiseRoll = anticlockwiseRoll = 0;
    cameraFrame.rollClockwise(stepAngle);
}
void anticlockwiseStepKey() {
    clockwiseRoll = anticlockwiseRoll = 0;
    cameraFrame.rollAnticlockwise(stepAngle);
}

void rightDriftKey() { toggleAgainst(rightDrift, leftDrift); }
void leftDriftKey() { toggleAgainst(leftDrift, rightDrift); }
void upDriftKey() { toggleAgainst(upDrift, downDrift); }
void downDriftKey() { toggleAgainst(downDrift, upDrift); }
void rightStepKey() {
    rightDrift = leftDrift = 0;
    moveCamera(cameraFrame.right, stepLength());
}
void leftStepKey() {
    rightDrift = leftDrift = 0;
    moveCamera(cameraFrame.right, -stepLength());
}
void upStepKey() {
    upDrift = downDrift = 0;
    moveCamera(cameraFrame.down, -stepLength());
}
void downStepKey() {
    upDrift = downDrift = 0;
    moveCamera(cameraFrame.down, stepLength());
}

// --- small moves along the line of sight ---------------------------------

void impulseBackKey() { moveCamera(cameraFrame.forward, -ly0p01); }
void impulseForwardKey() { moveCamera(cameraFrame.forward, ly0p01); }
void microWarpBackKey() { moveCamera(cameraFrame.forward, -ly0p1); }
void microWarpForwardKey() { moveCamera(cameraFrame.forward, ly0p1); }
void warpBackKey() { moveCamera(cameraFrame.forward, -stepLength()); }
void warpForwardKey() { moveCamera(cameraFrame.forward, stepLength()); }

// --- warp and profile ----------------------------------------------------

void spaceKey() {
    noRedraw();
    if (!hasFastArithmetic()) return;
    warpDirection = cameraFrame.forward;
    toggle(warpOn);
    resetCandidates();
    updateStarDirections();
    // The pointer is left alone: the mouse driver draws it over the screen.
    if (warpOn == 0) redrawWarpLines();
}

void reverseWarpKey() {
    toggle(warpReversed);
    noRedraw();
}

void insKey() {
    if (hasFastArithmetic()) {
        toggle(fastMode);
        applyMotionProfile();
    }
    redrawToSunLine();
    noRedraw();
}

// --- journeys ------------------------------------------------------------

void travelToSunKey() {
    travelToStar(0, travelSteps);
    noRedraw();
}
void faceSunKey() {
    faceUnlessHere(targetPosition);
    noRedraw();
}
void homeKey() {
    if (shiftHeld()) {
        faceSunKey();
    } else {
        travelToSunKey();
    }
}

void travelToNearestKey() {
    // Nothing in range (deep space during warp): there is nowhere to go.
    if (nearestStars[0] != noStar) travelToStar(nearestStars[0], travelSteps);
    noRedraw();
}
void faceNearestKey() {
    if (nearestStars[0] != noStar) faceUnlessHere(fromStar(nearestStars[0]));
    noRedraw();
}

void halfwayOutKey() {
    Point target = scaled(cameraPosition, 2.0);
    const double k = target.length() * lyPerUnit / outerEdgeLy;
    if (k > 1) target = scaled(target, 1.0 / k);
    flyTo(target, travelSteps);
    noRedraw();
}
void halfwayInKey() {
    flyTo(scaled(cameraPosition, 0.5), travelSteps);
    noRedraw();
}

// Out along the line from the Sun through the camera to `edgeLy`, then a
// half turn if that leaves the Sun behind.
void flyToEdge(double edgeLy) {
    double k = cameraPosition.length() * lyPerUnit / edgeLy;
    if (k == 0) {
        cameraPosition.addScaled(cameraFrame.forward, -astronomicalUnit);
        k = cameraPosition.length() * lyPerUnit / edgeLy;
    }
    flyTo(Point{cameraPosition.x / k, cameraPosition.y / k, cameraPosition.z / k}, travelSteps);
    if (dot(targetPosition - cameraPosition, cameraFrame.forward) < 0) {
        halfTurnInPlace();
    } else {
        noRedraw();
    }
}
void extremeKey() { flyToEdge(outerEdgeLy); }
void mirrorExtremeKey() {
    cameraPosition = -cameraPosition;
    halfTurnInPlace();
    flyToEdge(outerEdgeLy);
}
void endKey() { flyToEdge(innerEdgeLy); }

void turnAroundSmoothly() {
    for (int i = 0; i < reverseTurnFrames; ++i) {
        cameraFrame.turnRight(reverseTurnDegrees);
        redrawTurned();
    }
}
void reverseKey() {
    if (fastMode != 0) {
        cameraPosition = -cameraPosition;
        halfTurnInPlace();
        updateStarDirections();
        return;
    }
    const Point mirror = -cameraPosition;
    turnAroundSmoothly();
    flyTo(mirror, travelSteps);
}
void reverseInPlaceKey() {
    if (fastMode != 0) {
        halfTurnInPlace();
        return;
    }
    turnAroundSmoothly();
}

// The picker draws straight onto the visible screen, so the pointer goes
// away first; presentFrame must not hide it a second time.
StarIndex chooseStar() {
    hidePointer();
    mouseAlreadyHidden = 1;
    return pickStar();
}

// The picker leaves its list on the visible screen and the pointer hidden.
// A journey that drew no frame (the camera already at its arrival point, or
// standing on the star it was to face) removed neither, so the main loop's
// redraw must repaint the screen; that frame also shows the pointer again.
void redrawUnlessJourneyDrew() {
    if (mouseAlreadyHidden != 0) return;
    noRedraw();
}

void gotoKey() {
    const StarIndex star = chooseStar();
    if (star == noStar) return;
    travelToStar(star, travelSteps);
    warpDirection = cameraFrame.forward;
    redrawUnlessJourneyDrew();
}

void findKey() {
    const StarIndex star = chooseStar();
    if (star == noStar) return;
    centrePointer();
    trackedStar = star;
    faceUnlessHere(fromStar(star));
    trackedStar = noStar;
    warpDirection = cameraFrame.forward;
    redrawUnlessJourneyDrew();
}

void startExplore(const Vector& heading, uint8_t backward) {
    toggle(exploreOn);
    if (exploreOn == 0) return;
    exploreHeading = asPoint(heading);
    exploreBackward = backward;
    exploreOrigin = cameraPosition;
    exploreReach = 0;
}
void exploreBackKey() {
    if (cpuIs386 != 0) startExplore(-cameraFrame.forward, 1);
}
void exploreForwardKey() {
    if (cpuIs386 != 0) startExplore(cameraFrame.forward, 0);
}

// --- display -------------------------------------------------------------

void moreLabelsKey() {
    if (labelLevel >= lastLabelLevel) {
        labelLevel = 0;
        labelCount = 0;
    } else {
        ++labelLevel;
    }
    labelsOn = 1;
}
void fewerLabelsKey() {
    labelLevel = labelLevel == 0 ? lastLabelLevel : static_cast<uint8_t>(labelLevel - 1);
    labelCount = 0;
    labelsOn = 1;
}
void labelsKey() {
    toggle(labelsOn);
    labelCount = 0;
}

void blandKey() {
    toggle(blandColours);
    if (blandColours != 0) {
        panelColour = 0;
        panelBackground = 2;
    } else {
        panelColour = 6;
        panelBackground = 8;
    }
}
void plainLabelsKey() { toggle(plainLabelColours); }

void commandBarKey() { commandBarMode = static_cast<uint8_t>((commandBarMode + 1) % 3); }
void statusPanelKey() { toggle(statusPanelOn); }
void centerLineKey() { toggle(centerLineOn); }
void toSunLineKey() { toggle(toSunLineOn); }
void nearestLineKey() { toggle(nearestLineOn); }
void near2LineKey() { toggle(near2LineOn); }
void near3LineKey() { toggle(near3LineOn); }
void near4LineKey() { toggle(near4LineOn); }
void mouseLineKey() { toggle(mouseLineOn); }

void mouseKey() {
    if (mouseInUse != 0) {
        hidePointer();
        mouseInUse = 0;
    } else if (mousePresent != 0) {
        mouseInUse = 1;
        showPointer();
    } else {
        noRedraw();
        return;
    }
    // Clicks made while the pointer was off (or just before) must not count.
    discardPresses();
    (void)mouseReleaseCount(leftButton);
    (void)mouseReleaseCount(rightButton);
    noRedraw();
}

void darkerKey() {
    if (paletteLevel > lowestPalette) --paletteLevel;
    setPaletteLevel();
    noRedraw();
}
void brighterKey() {
    if (paletteLevel < highestPalette) ++paletteLevel;
    setPaletteLevel();
    noRedraw();
}
void centrePointerKey() {
    centrePointer();
    noRedraw();
}

void plainRedrawKey() {}

// Off, lines, lines with names, off again.
void figuresKey() { figureMode = static_cast<uint8_t>((figureMode + 1) % figureModeCount); }

// --- quit ----------------------------------------------------------------

void quitKey() {
    if (anyMotionFlagOn() || warpOn != 0 || exploreOn != 0) {
        stopAllMotions();
        updateStarDirections();
        return;
    }
    quitRequested = 1;
    confirmExit();
    if (quitRequested != 0) {
        noRedraw();
    } else {
        updateStarDirections();
    }
}

struct CommandKey {
    uint16_t key;
    void (*handler)();
};

constexpr CommandKey commandKeys[] = {
    {keyEsc, quitKey}, {'Q', quitKey}, {'q', quitKey},
    {keyUp, turnUpKey}, {keyCtrlUp, pitchUpSpinKey}, {keyAltUp, pitchUpSpinKey},
    {keyDown, turnDownKey}, {keyCtrlDown, pitchDownSpinKey}, {keyAltDown, pitchDownSpinKey},
    {keyPgUp, pageUpKey}, {keyPgDn, pageDownKey},
    {keyRight, turnRightKey}, {keyCtrlRight, turnRightSpinKey}, {keyAltRight, turnRightSpinKey},
    {keyLeft, turnLeftKey}, {keyCtrlLeft, turnLeftSpinKey}, {keyAltLeft, turnLeftSpinKey},
    {keyTab, tabKey}, {keyShiftTab, shiftTabKey},
    {'C', clockwiseRollKey}, {'c', clockwiseStepKey},
    {'A', anticlockwiseRollKey}, {'a', anticlockwiseStepKey},
    {'R', rightDriftKey}, {'r', rightStepKey},
    {'L', leftDriftKey}, {'l', leftStepKey},
    {'U', upDriftKey}, {'u', upStepKey},
    {'D', downDriftKey}, {'d', downStepKey},
    {'I', impulseBackKey}, {'i', impulseForwardKey},
    {'M', microWarpBackKey}, {'m', microWarpForwardKey},
    {'W', warpBackKey}, {'w', warpForwardKey},
    {keySpace, spaceKey},
    {',', reverseWarpKey}, {'.', reverseWarpKey}, {'/', reverseWarpKey},
    {keyIns, insKey},
    {'S', travelToSunKey}, {'s', faceSunKey}, {keyHome, homeKey},
    {'N', travelToNearestKey}, {'n', faceNearestKey},
    {'H', halfwayOutKey}, {'h', halfwayInKey},
    {'x', extremeKey}, {'X', mirrorExtremeKey}, {keyEnd, endKey},
    {'V', reverseKey}, {'v', reverseInPlaceKey},
    {'G', gotoKey}, {'g', gotoKey}, {'F', findKey}, {'f', findKey},
    {'E', exploreBackKey}, {'e', exploreForwardKey},
    {'T', moreLabelsKey}, {'+', moreLabelsKey}, {'-', fewerLabelsKey},
    {keyEnter, labelsKey}, {'t', labelsKey},
    {'B', blandKey}, {'b', plainLabelsKey},
    {keyF1, commandBarKey}, {keyF1 + 1, statusPanelKey}, {keyF1 + 2, centerLineKey},
    {keyF1 + 3, toSunLineKey}, {keyF1 + 4, nearestLineKey}, {keyF1 + 5, near2LineKey},
    {keyF1 + 6, near3LineKey}, {keyF1 + 7, near4LineKey}, {keyF1 + 8, mouseLineKey},
    {keyF1 + 9, mouseKey},
    {'<', darkerKey}, {'>', brighterKey}, {'=', centrePointerKey},
    {keyBackspace, plainRedrawKey},
    {'K', figuresKey},
};
static_assert(std::size(commandKeys) == commandKeyCount);

const CommandKey* findCommand(uint16_t key) {
    for (const CommandKey& entry : commandKeys) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

bool digitKey(uint16_t key) {
    if (key < '0' || key > '9') return false;
    // '1'..'9' are levels 1..9 (0..8 inside), '0' is level 10.
    speedLevel = static_cast<uint8_t>(key == '0' ? 9 : key - '1');
    redrawToSunLine();
    return true;
}

}  // namespace

bool isCommandKey(uint16_t key) { return findCommand(key) != nullptr; }

void dispatchCommand(uint16_t key) {
    if (digitKey(key)) return;
    const CommandKey* entry = findCommand(key);
    if (entry == nullptr) {
        noRedraw();
        return;
    }
    entry->handler();
}

void confirmExit() {
    static constexpr char blankRow[] = "                                   ";
    static constexpr char prompt[] = " Do you really want to exit? (Y/N) ";
    static_assert(sizeof blankRow - 1 == 35 && sizeof prompt - 1 == 35);
    constexpr int16_t boxX = 188;
    constexpr int16_t boxChars = 35;

    textColour = panelColour;
    textBackground = panelBackground;
    if (mouseInUse != 0) discardPresses();
    textOnVisibleFrame = 1;
    drawTextN(boxX, static_cast<int16_t>(screenCentreY - 12), blankRow, boxChars);
    drawTextN(boxX, static_cast<int16_t>(screenCentreY - 4), prompt, boxChars);
    drawTextN(boxX, static_cast<int16_t>(screenCentreY + 4), blankRow, boxChars);

    // Keys typed before the question was on the screen are no answer. Both
    // codes of an extended key go, so its scan code cannot answer either.
    if (keyAvailable()) {
        discardOneKey();
        pauseMs(typeaheadPauseMs);
        if (keyAvailable()) discardOneKey();
    }
    if (mouseInUse != 0) discardPresses();

    uint16_t answer = 0;
    while (answer == 0) {
        if (mouseInUse != 0) {
            if (mousePressCount(leftButton) != 0) answer = keyEnter;
            if (mousePressCount(rightButton) != 0) answer = 'n';
        }
        if (keyAvailable()) answer = readRawAnswer();
    }
    if (answer == 'N' || answer == 'n') quitRequested = 0;
    textOnVisibleFrame = 0;
}

