#include "overlay/figure_names.h"

#include <cstring>

#include "catalog/figures.h"
#include "display/text.h"
#include "display/video_modes.h"
#include "overlay/labels.h"
#include "overlay/star_field.h"
#include "projection/figure_projection.h"
#include "projection/projection_state.h"

int16_t figureNameCount = 0;
PlacedFigureName figureNamesPlaced[figureNameCapacity] = {};

namespace {

constexpr int cellAdvance = 6;  // small-font cells, one blank column apart
constexpr int glyphRows = 5;
// Rows tried around the mean, nearest first.
constexpr int rowShifts[] = {0, 7, -7, 14, -14, 21, -21};

// Which constellation (its number + 1) counted a figure star, by slot, so a
// star in several segments counts once.
int16_t countedFor[figureStarCapacity];

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The pixels a star's label covers: its cells from 2 rows below the star.
PixelRect labelRect(StarIndex s) {
    const int w = labelHalfWidth(s);
    return {screenX[s] - w, screenY[s] + 2, screenX[s] + w + 1, screenY[s] + 7};
}

bool roomFor(const PixelRect& r, const PixelRect& bar) {
    if (overlaps(r, bar)) return false;
    for (int i = 0; i < labelCount; ++i) {
        if (overlaps(r, labelRect(labelList[i]))) return false;
    }
    for (int i = 0; i < figureNameCount; ++i) {
        const PlacedFigureName& n = figureNamesPlaced[i];
        const auto width = static_cast<int32_t>(std::strlen(figureConstellations[n.constellation].name)) * cellAdvance;
        // One blank pixel around each name keeps two names apart.
        if (overlaps(r, {n.x - 1, n.y - 1, n.x + width, n.y + glyphRows})) return false;
    }
    return true;
}

}  // namespace

void drawFigureNames() {
    figureNameCount = 0;
    const PixelRect field = starFieldRect();
    const PixelRect bar = commandBarRect();
    textColour = figureNameColour;
    for (int c = 0; c < figureConstellationCount; ++c) {
        const FigureConstellation& fc = figureConstellations[c];
        int64_t sumX = 0, sumY = 0;
        int count = 0;
        for (int k = fc.firstSegment; k < fc.firstSegment + fc.segmentCount; ++k) {
            const int16_t slots[2] = {figureSegmentSlots[k].a, figureSegmentSlots[k].b};
            for (int e = 0; e < 2; ++e) {
                const StarIndex s = figureStarIndex[slots[e]];
                if (countedFor[slots[e]] == c + 1) continue;
                countedFor[slots[e]] = static_cast<int16_t>(c + 1);
                const FigureStarView& v = figureStarViews[slots[e]];
                if (s == noStar || s >= drawnStarCount || v.inFront == 0 || v.x < field.left || v.x > field.right ||
                    v.y < field.top || v.y > field.bottom)
                    continue;
                sumX += v.x;
                sumY += v.y;
                ++count;
            }
        }
        if (count == 0 || figureNameCount == figureNameCapacity) continue;
        const auto width = static_cast<int32_t>(std::strlen(fc.name)) * cellAdvance;
        // Centred on the mean, kept inside the field.
        int32_t x = static_cast<int32_t>(sumX / count) - width / 2;
        if (x + width > field.right) x = field.right - width;
        if (x < field.left + 1) x = field.left + 1;  // the first cell starts a column to the left
        const int32_t meanY = static_cast<int32_t>(sumY / count) - glyphRows / 2;
        for (int shift : rowShifts) {
            int32_t y = meanY + shift;
            // Below the text layer's lowest cell the name would be placed but not drawn.
            if (y < field.top || y + glyphRows - 1 > field.bottom || y > lowestCellTop) continue;
            if (!roomFor({x, y, x + width - 1, y + glyphRows - 1}, bar)) continue;
            // The glyphs sit in columns 1..5 of each cell.
            drawSmallTextOver(fc.name, static_cast<int16_t>(x - 1), static_cast<int16_t>(y));
            figureNamesPlaced[figureNameCount++] = {static_cast<int16_t>(c), static_cast<int16_t>(x),
                                                    static_cast<int16_t>(y)};
            break;
        }
    }
    std::memset(countedFor, 0, sizeof countedFor);  // counts restart from zero for the next frame
}

void resetFigureNames() {
    figureNameCount = 0;
    std::memset(countedFor, 0, sizeof countedFor);
}
