// The global view state and the unit constants derived from the stored
// conversion factors. Everything here is constant-initialised, in the order
// written, so it is ready before any other start-up code reads it.
#include "geometry/view_state.h"

constexpr double lyPerUnit = 8388608.0;
constexpr float auPerLightYear = 63279.5f;
constexpr double lyPerParsec = 3.2616;

constexpr double auPerUnit = lyPerUnit * static_cast<double>(auPerLightYear);
constexpr double pcPerUnit = lyPerUnit / lyPerParsec;
constexpr double lightYear = 1 / lyPerUnit;
constexpr double astronomicalUnit = 1 / auPerUnit;
constexpr double au1000 = astronomicalUnit * 1000;
constexpr double ly0p001 = lightYear / 1000;
constexpr double ly0p01 = lightYear / 100;
constexpr double ly0p1 = lightYear / 10;
constexpr double ly10 = lightYear * 10;
constexpr double ly100 = lightYear * 100;
constexpr double ly1000 = lightYear * 1000;
constexpr double ly5000 = lightYear * 5000;
constexpr double ly10000 = lightYear * 10000;
constexpr double ly25000 = lightYear * 25000;

// Warp speeds 0.1 ly to 100 ly per frame, indexed by speedLevel.
constexpr double stepLengths[10] = {
    ly0p1 * 1, ly0p1 * 2, ly0p1 * 5,
    lightYear * 1, lightYear * 2, lightYear * 5,
    ly10 * 1, ly10 * 2, ly10 * 5,
    ly100,
};

namespace {
// The camera starts 5000 ly from the Sun on the -y axis, looking at it.
constexpr Point initialCameraPosition{0, -ly5000, 0};
}  // namespace

Point cameraPosition = initialCameraPosition;
Point projectedFrom{0, 0, 0};
Point targetPosition{0, 0, 0};
Point exploreOrigin = targetPosition;
Point exploreHeading{0, 0, 0};
Vector pointerDir{0, 0, 0};
Vector candidatesForward{0, 0, 0};
constexpr Vector initialRight{1, 0, 0};
constexpr Vector initialDown{0, 0, -1};
constexpr Vector initialForward{0, 1, 0};
Vector warpDirection{0, 1, 0};
ViewFrame cameraFrame{initialRight, initialDown, initialForward};

void resetViewState() {
    cameraPosition = initialCameraPosition;
    projectedFrom = Point{0, 0, 0};
    targetPosition = Point{0, 0, 0};
    exploreOrigin = targetPosition;
    exploreHeading = Point{0, 0, 0};
    pointerDir = Vector{0, 0, 0};
    candidatesForward = Vector{0, 0, 0};
    warpDirection = Vector{0, 1, 0};
    cameraFrame = ViewFrame{initialRight, initialDown, initialForward};
}
