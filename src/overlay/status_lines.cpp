// The status panel: the "To Sun" line at the bottom and the star lines
// stacked above it. Every call formats from the current state; nothing is
// remembered between frames.
#include "overlay/status_lines.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/mouse.h"
#include "display/text.h"
#include "display/video_modes.h"
#include "geometry/vector.h"
#include "geometry/view_state.h"
#include "projection/projection_state.h"

uint8_t statusPanelOn = 1, toSunLineOn = 1, centerLineOn = 1, nearestLineOn = 1;
uint8_t near2LineOn = 0, near3LineOn = 0, near4LineOn = 0, mouseLineOn = 1;
int16_t panelBaseY = 472;

uint16_t warpOn = 0;
uint16_t warpReversed = 1;
uint8_t speedLevel = 3;
uint8_t fastMode = 1;
uint8_t blandColours = 0;

namespace {

// Highlight behind "Warp" while warp is on.
constexpr uint8_t warpHighlightBland = 3;
constexpr uint8_t warpHighlight8Colours = 10;
constexpr uint8_t warpHighlight = 12;

constexpr const char* nearPrefixes[4] = {"Nearest: ", "Near2  : ", "Near3  : ", "Near4  : "};
// What a star line shows when its slot holds no star; with the prefix it is
// 81 characters, of which 80 are drawn.
constexpr const char* noStarTail =
    "No star          Distance:        ly   H:         A:         E:         ";

std::string cut(const char* text, size_t n) {
    const size_t len = std::strlen(text);
    return std::string(text, len < n ? len : n);
}

// Apparent magnitudes have no value for a viewpoint exactly at the star; the
// field is then left blank rather than printing an infinity.
std::string magnitudeField(double value) {
    if (!std::isfinite(value)) return "     ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%5.1f", value);
    return buffer;
}

double distanceFromCamera(StarIndex s) {
    return (fromStar(s) - cameraPosition).length();
}

// Star-line distance: light-years from 1000 AU on (the "Center" line only
// beyond it), astronomical units below; nine trailing blanks on the nearest
// lines, eight on the "Mouse" and "Center" lines, cut to 12 characters.
std::string starDistanceText(double d, bool lightYears, bool eightBlanks) {
    char buffer[64];
    if (lightYears) {
        if (eightBlanks) std::snprintf(buffer, sizeof buffer, "%7.2f ly        ", d * lyPerUnit);
        else std::snprintf(buffer, sizeof buffer, "%7.2f ly         ", d * lyPerUnit);
    } else {
        if (eightBlanks) std::snprintf(buffer, sizeof buffer, "%7.2f au        ", d * auPerUnit);
        else std::snprintf(buffer, sizeof buffer, "%7.2f au         ", d * auPerUnit);
    }
    return cut(buffer, 12);
}

// Shared by the "Mouse" and "Center" lines; star 3003 shows its empty stored
// name here, not the anonymous form.
std::string pickedStarText(const char* prefix, StarIndex s, bool lightYearsAtThreshold) {
    if (s == noStar) return std::string(prefix) + noStarTail;
    const double d = distanceFromCamera(s);
    const bool lightYears = lightYearsAtThreshold ? d >= au1000 : d > au1000;
    const std::string distance = starDistanceText(d, lightYears, true);
    const StarMagnitudes m = starMagnitudes(s, d * lyPerUnit);
    const std::string here = magnitudeField(m.here);
    char buffer[160];
    if (isNamed(s)) {
        std::snprintf(buffer, sizeof buffer, "%s%-16.16s Distance:%s H:%s    A:%4.1f     E:%5.1f     ",
                      prefix, starName(s), distance.c_str(), here.c_str(), m.absolute, m.fromEarth);
    } else {
        std::snprintf(buffer, sizeof buffer, "%sAnon %-10i  Distance:%s H:%s    A:%4.1f     E:%5.1f     ",
                      prefix, static_cast<int>(s), distance.c_str(), here.c_str(), m.absolute,
                      m.fromEarth);
    }
    return buffer;
}

void drawPanelText(int16_t y, const std::string& text) {
    textColour = panelColour;
    textBackground = panelBackground;
    drawTextN(0, y, text.c_str(), statusLineChars);
}

}  // namespace

StarMagnitudes starMagnitudes(StarIndex s, double distanceLy) {
    StarMagnitudes m{};
    m.absolute = absoluteMagnitude(s);
    m.here = 5.0 * std::log10(distanceLy / lyPerParsec) + (m.absolute - 5.0);
    double fromSunPc = fromStar(s).length() * pcPerUnit;
    const double oneAuPc = astronomicalUnit * pcPerUnit;
    if (fromSunPc < oneAuPc) fromSunPc = oneAuPc;
    m.fromEarth = 5.0 * std::log10(fromSunPc) + (m.absolute - 5.0);
    return m;
}

uint8_t statusLineSwitch(StatusLine line) {
    switch (line) {
        case StatusLine::toSun: return toSunLineOn;
        case StatusLine::center: return centerLineOn;
        case StatusLine::near4: return near4LineOn;
        case StatusLine::near3: return near3LineOn;
        case StatusLine::near2: return near2LineOn;
        case StatusLine::nearest: return nearestLineOn;
        case StatusLine::mouse: return mouseLineOn;
    }
    return 0;
}

int16_t statusLineRow(StatusLine line) {
    int below = 0;
    for (int i = 0; i < static_cast<int>(line); ++i) {
        if (statusLineSwitch(static_cast<StatusLine>(i)) != 0) ++below;
    }
    return static_cast<int16_t>(panelBaseY - 8 * below);
}

bool statusLineShown(StatusLine line) {
    if (statusPanelOn == 0 || statusLineSwitch(line) == 0) return false;
    return line != StatusLine::mouse || mouseInUse != 0;
}

std::string toSunMainText() {
    const double d = cameraPosition.length();
    const double distanceLy = d * lyPerUnit;
    char buffer[160];
    if (d >= au1000) std::snprintf(buffer, sizeof buffer, "%-.2f ly         ", distanceLy);
    else std::snprintf(buffer, sizeof buffer, "%-.2f au         ", d * auPerUnit);
    const std::string distance = cut(buffer, 11);
    const std::string visMag = magnitudeField(starMagnitudes(0, distanceLy).here);
    const char* profile = fastMode == 1 ? "Fast     " : "Smooth   ";
    std::snprintf(buffer, sizeof buffer, "To Sun : %s      VisMag  : %s       %s", distance.c_str(),
                  visMag.c_str(), profile);
    return buffer;
}

std::string toSunSpeedText() {
    const int level = speedLevel < 10 ? speedLevel : 9;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%5.1f ly     ", stepLengths[level] * lyPerUnit);
    const std::string step = cut(buffer, 8);
    std::snprintf(buffer, sizeof buffer, ":%2i   Speed:%s               ", speedLevel + 1, step.c_str());
    return buffer;
}

std::string nearLineText(int k) {
    const char* prefix = nearPrefixes[k - 1];
    const StarIndex s = nearestStars[k - 1];
    if (s == noStar) return std::string(prefix) + noStarTail;

    char buffer[160];
    if (builtInTableInUse != 0 ? s <= 3002 : hasShownName(s))
        std::snprintf(buffer, sizeof buffer, "%s             ", starName(s));
    else std::snprintf(buffer, sizeof buffer, "Anon %i            ", static_cast<int>(s));
    std::string name = cut(buffer, 16);
    // Names of one or two letters would otherwise pull "Distance:" out of
    // its column.
    name.resize(16, ' ');

    const double d = distanceFromCamera(s);
    const std::string distance = starDistanceText(d, d >= au1000, false);
    const StarMagnitudes m = starMagnitudes(s, d * lyPerUnit);
    const std::string here = magnitudeField(m.here);
    std::snprintf(buffer, sizeof buffer,
                  "%s%s Distance:%s H:%s    A:%4.1f     E:%5.1f             ", prefix, name.c_str(),
                  distance.c_str(), here.c_str(), m.absolute, m.fromEarth);
    return buffer;
}

std::string centerLineText() { return pickedStarText("Center : ", centreStar, false); }

std::string mouseLineText() { return pickedStarText("Mouse  : ", hoverStar, true); }

void drawToSunLine() {
    if (!statusLineShown(StatusLine::toSun)) return;
    const int16_t y = statusLineRow(StatusLine::toSun);
    drawPanelText(y, toSunMainText());
    if (warpOn != 0) {
        textBackground = blandColours == 1 ? warpHighlightBland
                         : displayMode == vga8Mode ? warpHighlight8Colours
                                                   : warpHighlight;
        drawTextN(warpColumnX, y, "Warp", 4);
        textBackground = panelBackground;
    } else if (textOnVisibleFrame != 0) {
        // Redrawn on the shown screen after warp stops: the main text ends at
        // column 56, so the tail of the old "Warp" would stay behind. Clear
        // it to the black a fresh frame has there.
        textColour = 0;
        textBackground = 0;
        drawTextN(static_cast<int16_t>(warpColumnX + 8), y, "   ", 3);
        textColour = panelColour;
        textBackground = panelBackground;
    }
    drawTextN(speedColumnX, y, toSunSpeedText().c_str(), 20);
}

void drawNearLine(int k) {
    if (k < 1 || k > 4) return;
    const StatusLine line = static_cast<StatusLine>(static_cast<int>(StatusLine::nearest) - (k - 1));
    if (!statusLineShown(line)) return;
    drawPanelText(statusLineRow(line), nearLineText(k));
}

void drawCenterLine() {
    if (!statusLineShown(StatusLine::center)) return;
    drawPanelText(statusLineRow(StatusLine::center), centerLineText());
}

void drawMouseLine() {
    if (!statusLineShown(StatusLine::mouse)) return;
    drawPanelText(statusLineRow(StatusLine::mouse), mouseLineText());
}

void resetStatusLines() {
    statusPanelOn = 1;
    toSunLineOn = 1;
    centerLineOn = 1;
    nearestLineOn = 1;
    near2LineOn = 0;
    near3LineOn = 0;
    near4LineOn = 0;
    mouseLineOn = 1;
    panelBaseY = 472;
    warpOn = 0;
    warpReversed = 1;
    speedLevel = 3;
    fastMode = 1;
    blandColours = 0;
}
