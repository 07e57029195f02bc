// Turning the camera in place toward a point.
#pragma once
#include "geometry/vector.h"

void turnToward(const Point& target, double stepDegrees);
