// Distances and angles in the units a reader of a test thinks in.
#pragma once
#include <cmath>

#include "geometry/vector.h"
#include "geometry/view_state.h"

// Light years as a length in Point units.
inline double ly(double lightYears) { return lightYears * lightYear; }

// The distance between two points in light years.
inline double lyBetween(const Point& a, const Point& b) { return (a - b).length() * lyPerUnit; }

// The angle between two directions in degrees.
inline double degreesBetween(const Vector& a, const Vector& b) {
    const double c = dot(normalised(a), normalised(b));
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / radiansPerDegree;
}
