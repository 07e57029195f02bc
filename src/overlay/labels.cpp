// Star labels: important stars first, then last frame's labels so they stay
// put while the view moves, then the catalogue in index order up to the
// density budget. No label may cover another.
#include "overlay/labels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/text.h"
#include "display/video_modes.h"
#include "projection/projection_state.h"

uint16_t labelsOn = 1;
uint8_t labelLevel = 1;
const int16_t labelBudget[15] = {5, 10, 15, 20, 30, 40, 50, 75, 100, 125, 150, 200, 250, 300, 400};
uint8_t plainLabelColours = 0;
int16_t labelCount = 0;
StarIndex trackedStar = noStar;
StarIndex labelList[labelCapacity] = {};
StarIndex previousLabels[labelCapacity] = {};

namespace {

// The famous stars 0..30 each have their own colour.
constexpr uint8_t famousBackgrounds[31] = {15, 12, 12, 12, 12, 13, 12, 9,  11, 12, 11,
                                           13, 12, 11, 9,  13, 12, 11, 11, 11, 11, 12,
                                           13, 13, 13, 11, 13, 11, 11, 9,  11};

struct BackgroundRun { StarIndex last; uint8_t background; };
// Runs of the catalogue from star 31 on, each up to and including `last`.
constexpr BackgroundRun backgroundRuns[] = {
    {37, 13},  {53, 9},     {71, 8},     {73, 12},    {101, 8},    {113, 13},
    {116, 8},  {157, 14},   {256, 10},   {346, 9},    {528, 10},   {1870, 2},
    {1885, 12}, {2348, 2},  {2354, 9},
};
constexpr uint8_t laterBackground = 2;
constexpr uint8_t plainBackground = 2;

// Foreground by background colour, one row per display mode (EGA, VGA 16, VGA 8).
constexpr uint8_t foregrounds[3][16] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 5, 0, 0, 7},
    {1, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 5, 5, 1, 7},
};

struct TestGeometry { int margin; int rowDistance; };
constexpr TestGeometry wideTest{0, 6};
constexpr TestGeometry narrowTest{2, 5};

}  // namespace

int labelHalfWidth(StarIndex s) {
    if (s <= 3002) return 3 * static_cast<int>(std::strlen(starName(s)));
    return 12;
}

uint8_t labelBackground(StarIndex s) {
    if (plainLabelColours == 1) return plainBackground;
    if (s <= 30) return famousBackgrounds[s];
    for (const BackgroundRun& run : backgroundRuns) {
        if (s <= run.last) return run.background;
    }
    return laterBackground;
}

uint8_t labelForeground(uint8_t background) {
    const int mode = displayMode <= 2 ? static_cast<int>(displayMode) : 1;
    return foregrounds[mode][background & 15];
}

bool labelFits(StarIndex s, LabelTest kind) {
    if (starClass[s] == 0) return false;
    const TestGeometry t = kind == LabelTest::wide ? wideTest : narrowTest;
    const int w = labelHalfWidth(s);
    const int left = screenX[s] - w + t.margin;
    const int right = screenX[s] + w - t.margin;
    for (int i = 0; i < labelCount; ++i) {
        const StarIndex e = labelList[i];
        if (e == s) return false;
        if (std::abs(screenY[s] - screenY[e]) < t.rowDistance) {
            const int we = labelHalfWidth(e);
            const int eLeft = screenX[e] - we + t.margin;
            const int eRight = screenX[e] + we - t.margin;
            if ((left <= eLeft && eLeft <= right) || (eLeft <= left && left <= eRight)) return false;
        }
    }
    return true;
}

void drawLabel(StarIndex s) {
    labelList[labelCount] = s;
    textBackground = labelBackground(s);
    textColour = labelForeground(textBackground);
    const auto y = static_cast<int16_t>(screenY[s] + 2);
    if (s <= 3002) {
        const char* name = starName(s);
        drawSmallText(name, static_cast<int16_t>(screenX[s] - 3 * static_cast<int>(std::strlen(name))), y);
    } else {
        char number[8];
        std::snprintf(number, sizeof number, "%i", static_cast<int>(s));
        drawSmallText(number, static_cast<int16_t>(screenX[s] - 12), y);
    }
    ++labelCount;
}

void tryLabel(StarIndex s, LabelTest kind) {
    if (s == noStar || labelCount >= labelCapacity) return;
    if (labelFits(s, kind)) drawLabel(s);
}

void drawLabels() {
    const int budget = labelBudget[labelLevel < 15 ? labelLevel : 14];
    if (labelsOn == 0) return;

    int previous = labelCount;
    if (previous < 0) previous = 0;
    if (previous > labelCapacity) previous = labelCapacity;
    std::memcpy(previousLabels, labelList, static_cast<size_t>(previous) * sizeof(StarIndex));
    labelCount = 0;

    tryLabel(0, LabelTest::wide);
    tryLabel(hoverStar, LabelTest::narrow);
    tryLabel(centreStar, LabelTest::narrow);
    tryLabel(trackedStar, LabelTest::narrow);
    for (const StarIndex s : nearestStars) tryLabel(s, LabelTest::narrow);

    for (int i = 0; labelCount < labelCapacity && i < previous; ++i) {
        tryLabel(previousLabels[i], LabelTest::narrow);
    }

    for (int s = 1; labelCount < budget && s < drawnStarCount; ++s) {
        tryLabel(static_cast<StarIndex>(s), LabelTest::wide);
    }
}

void resetLabels() {
    labelsOn = 1;
    labelLevel = 1;
    plainLabelColours = 0;
    labelCount = 0;
    std::memset(labelList, 0, sizeof labelList);
    std::memset(previousLabels, 0, sizeof previousLabels);
    trackedStar = noStar;
}
