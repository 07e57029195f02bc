// The global view state and the unit constants derived before start.
#pragma once
#include "geometry/view_frame.h"

// Stored conversion factors.
extern const double lyPerUnit;          // 8388608.0
extern const float auPerLightYear;      // 63279.5 (single precision)
extern const double lyPerParsec;        // 3.2616

// Derived constants, in Point units.
extern const double auPerUnit, pcPerUnit, lightYear, astronomicalUnit, au1000;
extern const double ly0p001, ly0p01, ly0p1, ly10, ly100, ly1000, ly5000, ly10000, ly25000;
extern const double stepLengths[10];

extern Point cameraPosition;
extern Point projectedFrom;
extern Point targetPosition;
extern Point exploreOrigin;
extern Point exploreHeading;
extern Vector pointerDir;
extern Vector candidatesForward;
extern const Vector initialRight, initialDown, initialForward;
extern Vector warpDirection;
extern ViewFrame cameraFrame;

// Back to the values the program starts with.
void resetViewState();
