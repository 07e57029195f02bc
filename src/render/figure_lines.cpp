#include "render/figure_lines.h"

#include "catalog/figures.h"
#include "display/lines.h"
#include "overlay/star_field.h"
#include "projection/figure_projection.h"

uint8_t figureMode = 0;

void drawFigureLines() {
    projectFigureStars();
    const PixelRect field = starFieldRect();
    const PixelRect bar = commandBarRect();
    for (int k = 0; k < figureSegmentCount; ++k) {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (figureSegmentEnds(k, x0, y0, x1, y1)) drawLine(x0, y0, x1, y1, figureLineColour, field, bar);
    }
}

void resetFigureLines() { figureMode = 0; }
