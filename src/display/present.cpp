// Presenting a finished frame.
#include "display/present.h"

#include "display/mouse.h"
#include "display/video_modes.h"
#include "machine/video.h"

uint8_t mouseAlreadyHidden = 0;
uint8_t recentreMouseAtFlip = 0;

void presentFrame() {
    if (mouseAlreadyHidden == 0) hidePointer();
    showFrame();
    if (mouseInUse != 0 && recentreMouseAtFlip != 0) {
        recentreMouseAtFlip = 0;
        mouseSetPosition(screenCentreX, screenCentreY);
    }
    showPointer();
    mouseAlreadyHidden = 0;
    videoFrameShown();
}

void resetPresent() {
    mouseAlreadyHidden = 0;
    recentreMouseAtFlip = 0;
}
