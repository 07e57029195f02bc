// The explore tour's course, read by the shell. The tracked star, the tour's
// switch and the star under the pointer live with their lowest readers
// (included here). Declarations only.
#pragma once
#include <cstdint>
#include "catalog/catalog.h"
#include "flight/flight_state.h"          // exploreOn
#include "overlay/labels.h"               // trackedStar
#include "projection/projection_state.h"  // hoverStar

extern uint8_t exploreBackward;
extern double exploreReach;
