// What lies under the mouse pointer: the star and the line of sight. The
// frame composer keeps both current in every frame, journeys included; the
// clicks themselves are handled a layer up (journeys/pointer.h).
#pragma once
#include <cstdint>
#include "catalog/catalog.h"
#include "geometry/vector.h"
#include "projection/projection_state.h"

// The first drawn star (lowest index) within two pixels of (x, y) in both
// directions, from the last projection; noStar when there is none.
StarIndex starUnderPointer(int16_t x, int16_t y);

// The unit world direction through screen pixel (x, y), inverting the plain
// projection (480 pixels per radian-sine, no wide-angle gain).
Vector pointerDirection(int16_t x, int16_t y);

// With the mouse in use: reads the pointer, sets pointerDir and hoverStar,
// gives the position and returns true. Without it: touches nothing and
// returns false.
bool updatePointerHover(int16_t& x, int16_t& y);
void updatePointerHover();
