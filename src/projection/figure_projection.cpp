/*
 * Places the constellation figures on the screen in two stages. When the star table is set or
 * changed, resetFigureProjection turns each segment's star indices into slots and finds which star
 * of the table in use fills each slot. Each frame, after the stars are projected,
 * projectFigureStars refreshes figureStarViews, and figureSegmentEnds then reads those views to
 * give a segment's screen ends. Slots follow the order of figureStars, and the views, indices and
 * segment ends share that numbering.
 */
#include "projection/figure_projection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "catalog/star_table.h"
#include "display/video_modes.h"
#include "geometry/vector.h"
#include "geometry/view_state.h"
#include "projection/projection_state.h"

const double figureNearPlane = astronomicalUnit / 100;
FigureStarView figureStarViews[figureStarCapacity];
FigureSegmentSlots figureSegmentSlots[figureSegmentCapacity];
StarIndex figureStarIndex[figureStarCapacity];

namespace {

// Far beyond any screen, small enough for 32-bit line arithmetic.
constexpr double pixelLimit = 1 << 20;

// Converting a double outside the int32_t range is undefined, so the bounds are applied before the
// cast.
int32_t toPixel(double v) {
    if (v > pixelLimit) return static_cast<int32_t>(pixelLimit);
    if (v < -pixelLimit) return static_cast<int32_t>(-pixelLimit);
    return static_cast<int32_t>(v);
}

}  // namespace

void figurePixel(double right, double down, double forward, int32_t& x, int32_t& y) {
    // The length cannot be zero, because both callers pass a forward of at least figureNearPlane.
    const double length = std::sqrt(right * right + down * down + forward * forward);
    const double r = right / length, d = down / length, c = forward / length;
    if (cpuIs386 != 0) {
        // The integer projection: a sixteenth of the scale per unit sine, the
        // column rounded down before the gain 1 + (1 - cos)^2, then rounded.
        const double gain = 1 + (1 - c) * (1 - c);
        // The gain runs from 1 straight ahead to 2 at a right angle. Were scaleX 7680, with r =
        // 0.5, d = 0 and c = 0.866, the inner floor gives 960, the gain is 1.018 and the column
        // lies 244 right of the centre.
        x = toPixel(std::floor(std::floor(scaleX / 4.0 * r) * gain / 4.0 + 0.5) + screenCentreX);
        y = toPixel(std::floor(std::floor(scaleY / 4.0 * d) * gain / 4.0 + 0.5) + screenCentreY);
        return;
    }
    // The floating-point projection: no gain, truncated toward zero.
    const double verticalScale = displayMode == egaMode ? 350 : 480;
    // The centre is added before truncating, as projectFloat does, so -1.6 becomes -1. Off-screen
    // results are kept, since a line may end outside the screen.
    x = toPixel(std::trunc(480 * r + screenCentreX));
    y = toPixel(std::trunc(verticalScale * d + screenCentreY));
}

int figureSlotOf(StarIndex s) {
    const StarIndex* end = figureStars + figureStarCount;
    // Relies on figureStars being in ascending order.
    const StarIndex* at = std::lower_bound(figureStars, end, s);
    return (at != end && *at == s) ? static_cast<int>(at - figureStars) : -1;
}

namespace {

// One pass over the table, a binary search among the figure stars' HIP
// numbers per star: no allocation, well under a millisecond at 100,000 stars.
void joinFigureStars() {
    if (builtInTableInUse != 0) {
        std::copy(figureStars, figureStars + figureStarCount, figureStarIndex);
        return;
    }
    // noStar also marks a slot as still unfilled for the loop below.
    std::fill(figureStarIndex, figureStarIndex + figureStarCapacity, noStar);
    if (loadedHip == nullptr) return;  // no HIP numbers: no figures
    // Slots are sorted by HIP number here, leaving figureStarHip itself in slot order.
    int16_t byHip[figureStarCapacity];
    for (int16_t k = 0; k < figureStarCount; ++k) byHip[k] = k;
    std::sort(byHip, byHip + figureStarCount,
              [](int16_t a, int16_t b) { return figureStarHip[a] < figureStarHip[b]; });
    for (StarIndex s = 0; s < starCount; ++s) {
        const int32_t hip = loadedHip[s];
        if (hip <= 0) continue;
        const int16_t* at = std::lower_bound(byHip, byHip + figureStarCount, hip,
                                             [](int16_t k, int32_t h) { return figureStarHip[k] < h; });
        // Several slots may share one HIP number, so the whole run of equals is filled. Only empty
        // slots are written: if stars 40 and 90 carry the same number, the slot keeps 40.
        for (; at != byHip + figureStarCount && figureStarHip[*at] == hip; ++at)
            if (figureStarIndex[*at] == noStar) figureStarIndex[*at] = s;
    }
}

}  // namespace

void projectFigureStars() {
    const Vector& right = cameraFrame.right;
    const Vector& down = cameraFrame.down;
    const Vector& forward = cameraFrame.forward;
    for (int k = 0; k < figureStarCount; ++k) {
        const StarIndex s = figureStarIndex[k];
        FigureStarView& v = figureStarViews[k];
        if (s == noStar) {
            v.inFront = 0;
            continue;
        }
        const Vector rel = asVector(fromStar(s) - cameraPosition);
        v.right = dot(rel, right);
        v.down = dot(rel, down);
        v.forward = dot(rel, forward);
        v.inFront = v.forward >= figureNearPlane ? 1 : 0;
        // A star behind keeps its fresh camera coordinates, which figureSegmentEnds needs for the
        // cut, but its x and y are stale.
        if (v.inFront == 0) continue;
        // A nonzero class means the star projection stored a pixel for this star, so it must have
        // run first.
        if (s < drawnStarCount && starClass[s] != 0) {
            v.x = screenX[s];
            v.y = screenY[s];
        } else {
            figurePixel(v.right, v.down, v.forward, v.x, v.y);
        }
    }
}

// The outputs are left untouched when the result is false.
bool figureSegmentEnds(int k, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    const StarIndex sa = figureStarIndex[figureSegmentSlots[k].a];
    const StarIndex sb = figureStarIndex[figureSegmentSlots[k].b];
    if (sa == noStar || sb == noStar || sa >= drawnStarCount || sb >= drawnStarCount) return false;
    const FigureStarView& a = figureStarViews[figureSegmentSlots[k].a];
    const FigureStarView& b = figureStarViews[figureSegmentSlots[k].b];
    if (a.inFront == 0 && b.inFront == 0) return false;
    if (a.inFront != 0 && b.inFront != 0) {
        x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
        return true;
    }
    // One end behind: the segment ends where it crosses the near plane.
    const FigureStarView& front = a.inFront != 0 ? a : b;
    const FigureStarView& back = a.inFront != 0 ? b : a;
    // front.forward >= figureNearPlane > back.forward, so the divisor is positive and t lies in
    // [0, 1). With forwards of 5 and -3 near-plane distances, t = (5 - 1) / (5 + 3) = 0.5.
    const double t = (front.forward - figureNearPlane) / (front.forward - back.forward);
    int32_t cx = 0, cy = 0;
    figurePixel(front.right + t * (back.right - front.right), front.down + t * (back.down - front.down),
                figureNearPlane, cx, cy);
    // The first end returned stays that of slot a, whichever end was cut.
    if (a.inFront != 0) {
        x0 = a.x, y0 = a.y, x1 = cx, y1 = cy;
    } else {
        x0 = cx, y0 = cy, x1 = b.x, y1 = b.y;
    }
    return true;
}

void resetFigureProjection() {
    // Zeroed views have inFront 0, so figureSegmentEnds returns false for every segment until
    // projectFigureStars runs.
    std::memset(figureStarViews, 0, sizeof figureStarViews);
    for (int k = 0; k < figureSegmentCount; ++k) {
        figureSegmentSlots[k] = {static_cast<int16_t>(figureSlotOf(figureSegments[k].a)),
                                 static_cast<int16_t>(figureSlotOf(figureSegments[k].b))};
    }
    // Reads builtInTableInUse, loadedHip and starCount, so the table must be in place before the
    // reset.
    joinFigureStars();
}
