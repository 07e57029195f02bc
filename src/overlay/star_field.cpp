/*
 * Computes both rectangles afresh from the current panel and command bar state, with right and
 * bottom edges inclusive.
 */
#include "overlay/star_field.h"

#include "display/video_modes.h"
#include "overlay/command_bar.h"
#include "overlay/status_lines.h"

namespace {

constexpr int32_t commandRows = 20 * 8;
constexpr int32_t letterColumns = 8;          // F1 once: the letters
constexpr int32_t nameColumns = 10 * 8;       // F1 twice: the names

}  // namespace

PixelRect starFieldRect() {
    int32_t bottom = screenHeight - 1;
    for (int i = 0; i < statusLineCount; ++i) {
        const auto line = static_cast<StatusLine>(i);
        // Keeps the smallest value: four lines stacked up from panelBaseY 472 reach row 448, so
        // bottom is 447.
        if (statusLineShown(line) && statusLineRow(line) - 1 < bottom) bottom = statusLineRow(line) - 1;
    }
    return {0, 0, screenWidth - 1, bottom};
}

PixelRect commandBarRect() {
    if (commandBarMode == 1) return {0, 0, letterColumns - 1, commandRows - 1};
    if (commandBarMode == 2) return {0, 0, nameColumns - 1, commandRows - 1};
    // Edges are inclusive, so 0, 0 would still cover one pixel; -1 leaves none.
    return {0, 0, -1, -1};
}
