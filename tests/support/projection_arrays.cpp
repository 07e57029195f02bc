#include "support/projection_arrays.h"

#include <cstring>

#include "display/video_modes.h"
#include "projection/projection.h"

namespace {

int16_t directionStore[3 * starCapacity];
uint32_t distanceStore[starCapacity];
int16_t screenXStore[starCapacity];
int16_t screenYStore[starCapacity];
uint8_t classStore[starCapacity];
uint32_t invSqrtStore[invSqrtEntries];

}  // namespace

void useStaticProjectionArrays() {
    starDirection = directionStore;
    starDistanceSq = distanceStore;
    screenX = screenXStore;
    screenY = screenYStore;
    starClass = classStore;
    invSqrtTable = invSqrtStore;
    std::memset(directionStore, 0, sizeof directionStore);
    std::memset(distanceStore, 0, sizeof distanceStore);
    std::memset(screenXStore, 0, sizeof screenXStore);
    std::memset(screenYStore, 0, sizeof screenYStore);
    std::memset(classStore, 0, sizeof classStore);
    fillInvSqrtTable();
}

void setVgaGeometry() {
    displayMode = vgaMode;
    screenCentreX = 320; screenCentreY = 240;
    screenWidth = 640; screenHeight = 480;
    scaleX = 7680; scaleY = 7680;
}

void setEgaGeometry() {
    displayMode = egaMode;
    screenCentreX = 320; screenCentreY = 175;
    screenWidth = 640; screenHeight = 350;
    scaleX = 7680; scaleY = 5600;
}
