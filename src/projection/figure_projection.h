// Where the constellation figures fall this frame: each figure star's place
// relative to the camera and its pixel, and each segment's screen ends, cut
// where it passes behind the camera.
#pragma once
#include <cstdint>
#include "catalog/catalog.h"
#include "catalog/figures.h"

// Ahead of the camera by less than this (Point units, 1/100 AU) counts as
// behind: a segment is cut here, so no point on it projects from behind.
extern const double figureNearPlane;

struct FigureStarView {
    double right, down, forward;  // star - camera along the camera axes (Point units)
    int32_t x, y;                 // its pixel; meaningful only when inFront
    uint8_t inFront;              // forward >= figureNearPlane
};
// One per figure star, in the order of figureStars (a star's slot), so the
// frame's work stays in a few kilobytes.
extern FigureStarView figureStarViews[figureStarCapacity];
// Both ends of every segment as slots; filled by resetFigureProjection.
struct FigureSegmentSlots { int16_t a, b; };
extern FigureSegmentSlots figureSegmentSlots[figureSegmentCapacity];

// Each slot's star in the table in use: the built-in table's own index, a
// loaded table's star of the same HIP number (the first one), or noStar
// when the table lacks it. Filled by resetFigureProjection.
extern StarIndex figureStarIndex[figureStarCapacity];

// The slot of a figure star (a binary search: for set-up and tests), or -1.
int figureSlotOf(StarIndex s);

// Fills figureStarViews from the current camera. A star drawn this frame
// keeps the pixel it was drawn at, so lines meet their stars exactly; any
// other is projected as the star projection of this machine would place it
// (with the wide-angle gain on a 386).
void projectFigureStars();

// The pixel of a point along the camera axes (forward > 0), as the star
// projection of this machine places a star in that direction.
void figurePixel(double right, double down, double forward, int32_t& x, int32_t& y);

// Screen ends of segment k after projectFigureStars; false when the segment
// lies wholly behind the near plane or uses a star this machine does not draw
// or the table lacks.
bool figureSegmentEnds(int k, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);

// Also works out the segments' slots and joins the slots to the table in use.
void resetFigureProjection();
