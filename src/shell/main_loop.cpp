#include "shell/main_loop.h"

#include "display/mouse.h"
#include "display/text.h"
#include "display/video_modes.h"
#include "flight/motion.h"
#include "journeys/pointer.h"
#include "journeys/travel.h"
#include "machine/key_codes.h"
#include "machine/services.h"
#include "machine/video.h"
#include "overlay/status_lines.h"
#include "projection/projection.h"
#include "render/scene.h"
#include "shell/commands.h"

uint16_t redrawWanted = 0;
uint16_t mouseCommand = 0;
uint16_t frameActivity = 0;
uint16_t quitRequested = 0;

uint16_t readCommandKey() {
    const uint8_t first = readKey();
    if (first != 0) return first;
    return static_cast<uint16_t>(extendedKeyBase + readKey());
}

uint16_t frameStep() {
    redrawWanted = 1;
    motionHappened = 0;
    // The mouse first: it carries out clicks in the star field itself, and a
    // command it gives (screen edge, command bar, status panel) is this
    // frame's command; a waiting key then stays for a later frame.
    mouseCommand = handleMouse(true);

    uint16_t command = 0;
    if (mouseCommand > 4) {
        command = mouseCommand;
    } else if (keyAvailable()) {
        command = readCommandKey();
    } else {
        redrawWanted = 0;
    }
    if (command != 0) dispatchCommand(command);

    advanceMotions();
    // The tour's leg is the last motion of the frame; it is driven from here
    // because a leg is a journey, which sits above the motions.
    if (exploreOn) {
        motionHappened = 1;
        exploreStep();
    }
    frameActivity = static_cast<uint16_t>(redrawWanted | motionHappened | mouseCommand);
    return frameActivity;
}

void runMainLoop() {
    do {
        frameStep();
        if (quitRequested == 0 && frameActivity != 0) {
            takeViewSnapshot();
            redrawFrame();
        } else if (frameActivity == 0) {
            // Nothing moved: only the line about the star under the pointer
            // can have changed, and it goes straight onto the visible screen.
            textOnVisibleFrame = 1;
            drawMouseLine();
            textOnVisibleFrame = 0;
        }
    } while (quitRequested == 0);
}

void resetMainLoop() {
    redrawWanted = 0;
    mouseCommand = 0;
    frameActivity = 0;
    quitRequested = 0;
    resetPresent();
}
