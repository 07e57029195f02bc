// The status panel: its texts, read back from the screen, and how the lines
// stack when they are switched on and off.
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "catalog/catalog.h"
#include "flight/motion.h"
#include "geometry/view_state.h"
#include "journeys/pointer.h"
#include "overlay/status_lines.h"
#include "shell/commands.h"
#include "support/overlay_fixture.h"

namespace {

// Checks the status panel in two ways: by comparing the strings the line builders return, and by
// drawing the lines and reading characters and colours back from the frame. Both routes take their
// input from shared globals such as the camera position, the marked stars and the line switches,
// so a test must set these before it asks for a text or draws. The set-up runs the base fixture
// first and then clears the marked stars, which leaves the star slots empty until a test fills
// them. Tests that draw with textOnVisibleFrame set put it back to 0 once the drawing is done.
class StatusLinesTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        noStarsMarked();
    }

    // The composer's order.
    void drawPanel() {
        drawMouseLine();
        drawToSunLine();
        for (int k = 1; k <= 4; ++k) drawNearLine(k);
        drawCenterLine();
    }
};

// The camera on the Sun's -y side at the given distance in Point units.
void cameraFromSun(double d) { cameraPosition = Point(0, -d, 0); }

// The prefix must be 9 characters, as "Near2  : " is, or the columns after it shift. The result is
// then 81 characters long, one more than a screen row holds.
std::string noStarLine(const char* prefix) {
    return std::string(prefix) + "No star          Distance:        ly   H:         A:         E:         ";
}

// The bottom line is built as two strings, one for the distance, magnitude and motion mode and one
// for the level and speed, so each case holds both expected halves.
struct ToSunCase {
    const char* what;
    std::function<void()> setUp;
    const char* mainText;
    const char* speedText;
};

// Speed levels are stored from 0 but shown from 1, so speedLevel 3 reads ": 4". The unit changes
// at exactly 1000 AU: 999 AU still prints as au, while 1000 AU prints as 0.02 ly.
TEST_F(StatusLinesTest, BottomLineTexts) {
    const ToSunCase cases[] = {
        {"5000 ly, level 4, Fast", [] { cameraFromSun(ly5000); speedLevel = 3; fastMode = 1; },
         "To Sun : 5000.00 ly       VisMag  :  15.8       Fast     ", ": 4   Speed:  1.0 ly               "},
        {"10000 ly fills the 11 characters, level 10",
         [] { cameraFromSun(ly10000); speedLevel = 9; fastMode = 0; },
         "To Sun : 10000.00 ly      VisMag  :  17.3       Smooth   ", ":10   Speed:100.0 ly               "},
        {"one AU from the Sun, in astronomical units",
         [] { cameraFromSun(astronomicalUnit); speedLevel = 0; fastMode = 0; },
         "To Sun : 1.00 au          VisMag  : -26.7       Smooth   ", ": 1   Speed:  0.1 ly               "},
        {"999 AU is still astronomical units",
         [] { cameraFromSun(astronomicalUnit * 999); speedLevel = 5; fastMode = 1; },
         "To Sun : 999.00 au        VisMag  : -11.7       Fast     ", ": 6   Speed:  5.0 ly               "},
        {"exactly 1000 AU switches to light-years",
         [] { cameraFromSun(au1000); speedLevel = 8; fastMode = 1; },
         "To Sun : 0.02 ly          VisMag  : -11.7       Fast     ", ": 9   Speed: 50.0 ly               "},
    };
    for (const ToSunCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        EXPECT_EQ(toSunMainText(), c.mainText);
        // The width stays at 57 whatever the distance, because "10000.00 ly" just fills its
        // 11-character field. A wider main text would run into the columns from 57 on, which hold
        // the warp word and the speed text.
        EXPECT_EQ(toSunMainText().size(), 57u);
        EXPECT_EQ(toSunSpeedText(), c.speedText);
    }
}

TEST_F(StatusLinesTest, BottomLineOnScreen) {
    struct Case { const char* what; double distance; uint8_t level; uint8_t fast; uint16_t warp; const char* row; };
    const Case cases[] = {
        {"5000 ly, warp on at level 4", ly5000, 3, 1, 1,
         "To Sun : 5000.00 ly       VisMag  :  15.8       Fast    Warp: 4   Speed:  1.0 ly"},
        {"10000 ly, warp off at level 10", ly10000, 9, 0, 0,
         "To Sun : 10000.00 ly      VisMag  :  17.3       Smooth      :10   Speed:100.0 ly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case has warp off, and the colour check below expects columns 57 to 59 as a
        // cleared frame leaves them, so the first case's "Warp" must be gone before it draws.
        clearPlaneBuffers();
        cameraFromSun(c.distance);
        speedLevel = c.level;
        fastMode = c.fast;
        warpOn = c.warp;
        drawToSunLine();
        // The row joins three pieces: the main text in columns 0 to 56, "Warp" in columns 56 to 59
        // over the main text's last blank, and the speed text from column 60. Only the speed
        // text's first 20 characters reach the screen; its trailing blanks fall past column 79.
        EXPECT_EQ(frameRow(472), c.row);
        // Without warp, columns 57..59 belong to no field and stay as the cleared frame left them.
        if (c.warp == 0) {
            EXPECT_EQ(cellColours(58 * 8, 472), std::set<int>{0});
        }
    }
}

// Here `background` is the colour expected behind the word "Warp" alone, not behind the rest of
// the line.
struct HighlightCase {
    DisplayMode mode;
    uint8_t bland;
    uint8_t background;
};

TEST_F(StatusLinesTest, WarpStandsOnItsHighlight) {
    const HighlightCase cases[] = {
        {vgaMode, 0, 12}, {vga8Mode, 0, 10}, {egaMode, 0, 12}, {vgaMode, 1, 3}, {vga8Mode, 1, 3},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bland " << int(c.bland));
        enterMode(c.mode);
        blandColours = c.bland;
        // The loop itself does not assign the normal panel colours again, so the bland cases stand
        // after the others.
        if (c.bland) {
            panelColour = 0;
            panelBackground = 2;
        }
        // Both bases leave exactly one 8-pixel text row at the bottom: 342 + 8 = 350 lines on EGA
        // and 472 + 8 = 480 otherwise.
        panelBaseY = c.mode == egaMode ? 342 : 472;
        const int y = panelBaseY;
        warpOn = 1;
        textOnVisibleFrame = 1;  // lands on the shown page in every mode
        drawToSunLine();
        textOnVisibleFrame = 0;
        EXPECT_EQ(readTextRow(448, y, 4), "Warp");
        EXPECT_EQ(cellColours(56 * 8, y), (std::set<int>{hardware(panelColour), hardware(c.background)}));
        // Column 60 is the first cell after the word. It must be back in the panel's own colours,
        // and textBackground must be restored as well, or text drawn later would inherit the
        // highlight.
        EXPECT_EQ(cellColours(60 * 8, y), (std::set<int>{hardware(panelColour), hardware(panelBackground)}));
        EXPECT_EQ(textBackground, panelBackground);
    }
}

// The frame is not cleared between the two draws, so the second one has to remove the old word by
// itself. The main text's last blank covers column 56, but columns 57 to 59 belong to no text and
// must return to colour 0, not to the panel background.
TEST_F(StatusLinesTest, StoppingWarpOnTheShownScreenLeavesNoTrace) {
    textOnVisibleFrame = 1;
    warpOn = 1;
    drawToSunLine();
    ASSERT_EQ(readTextRow(448, 472, 4), "Warp");
    warpOn = 0;
    drawToSunLine();
    textOnVisibleFrame = 0;
    EXPECT_EQ(readTextRow(448, 472, 4), "    ");
    for (int column = 57; column <= 59; ++column) EXPECT_EQ(cellColours(column * 8, 472), std::set<int>{0});
}

TEST_F(StatusLinesTest, NearestLineForTheSunOneLightYearAway) {
    cameraFromSun(lightYear);
    nearestStars[0] = 0;
    const std::string expected =
        "Nearest: Sol              Distance:   1.00 ly   H: -2.7    A: 4.8     E:-26.7             ";
    EXPECT_EQ(nearLineText(1), expected);
    drawNearLine(1);
    // The built text is longer than a row, and the screen keeps its first 80 characters. Row 456
    // is the third from the bottom, after To Sun at 472 and Center at 464.
    EXPECT_EQ(frameRow(456), expected.substr(0, 80));
}

// The lines disagree at exactly 1000 AU: Center still prints au, while Mouse and the nearest lines
// already print ly. Nearest line k reads slot k - 1, so nearestStars[3] feeds nearLineText(4). At
// distance zero the H field is left blank, since the logarithm in an apparent magnitude has no
// finite value there.
TEST_F(StatusLinesTest, StarLineTexts) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<std::string()> text;
        std::string expected;
    };
    const Case cases[] = {
        {"Near2 prefix, the Sun 500 AU away in astronomical units",
         [] { cameraFromSun(astronomicalUnit * 500); nearestStars[1] = 0; }, [] { return nearLineText(2); },
         "Near2  : Sol              Distance: 500.00 au   H:-13.2    A: 4.8     E:-26.7             "},
        {"Mouse line for the Sun", [] { cameraFromSun(lightYear); hoverStar = 0; }, mouseLineText,
         "Mouse  : Sol              Distance:   1.00 ly   H: -2.7    A: 4.8     E:-26.7     "},
        {"Center line at exactly 1000 AU still in astronomical units",
         [] { cameraPosition = Point(au1000, 0, 0); centreStar = 0; }, centerLineText,
         "Center : Sol              Distance:1000.00 au   H:-11.7    A: 4.8     E:-26.7     "},
        {"Mouse line at exactly 1000 AU in light-years",
         [] { cameraPosition = Point(au1000, 0, 0); hoverStar = 0; }, mouseLineText,
         "Mouse  : Sol              Distance:   0.02 ly   H:-11.7    A: 4.8     E:-26.7     "},
        {"nearest line at exactly 1000 AU in light-years",
         [] { cameraPosition = Point(au1000, 0, 0); nearestStars[3] = 0; }, [] { return nearLineText(4); },
         "Near4  : Sol              Distance:   0.02 ly   H:-11.7    A: 4.8     E:-26.7             "},
        {"viewpoint at the star: no apparent magnitude",
         [] { cameraPosition = Point(0, 0, 0); nearestStars[2] = 0; }, [] { return nearLineText(3); },
         "Near3  : Sol              Distance:   0.00 au   H:         A: 4.8     E:-26.7             "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is a function and not a ready string because it must be built after this call
        // has moved the camera and filled the slot.
        c.setUp();
        EXPECT_EQ(c.text(), c.expected);
    }
}

TEST_F(StatusLinesTest, UnnamedStarUnderThePointer) {
    cameraPosition = fromStar(5614);
    cameraPosition.addScaled(Vector(0, 1, 0), lightYear);
    hoverStar = 5614;
    drawMouseLine();
    const std::string row = frameRow(448);
    // The comparison stops right after "H:", so the test does not depend on this star's
    // magnitudes.
    EXPECT_EQ(row.substr(0, 50), "Mouse  : Anon 5614        Distance:   1.00 ly   H:");
    EXPECT_EQ(row.size(), 80u);
}

// Star 3003 sits on the edge of the naming rule, and the two kinds of line treat it differently:
// nearest lines print "Anon 3003", while Mouse and Center leave the name field blank. Star 3002
// has a name and serves as the neighbour on the other side.
TEST_F(StatusLinesTest, Star3003IsBlankOnPickedLinesAndAnonymousOnNearestLines) {
    cameraPosition = fromStar(3003);
    cameraPosition.addScaled(Vector(1, 0, 0), lightYear);
    nearestStars[0] = 3003;
    nearestStars[1] = 3002;
    hoverStar = 3003;
    centreStar = 3003;
    near2LineOn = 1;
    drawPanel();
    // Rows with the defaults plus Near2: To Sun 472, Center 464, Near2 456, Nearest 448, Mouse 440.
    EXPECT_EQ(frameRow(448).substr(0, 35), "Nearest: Anon 3003        Distance:");
    std::string name3002 = starName(3002);
    // Pads or cuts the name to its 16-character field. With the 9-character prefix, one blank and
    // "Distance:" that makes the 35 characters compared.
    name3002.resize(16, ' ');
    EXPECT_EQ(frameRow(456).substr(0, 35), "Near2  : " + name3002 + " Distance:");
    EXPECT_EQ(frameRow(440).substr(0, 35), "Mouse  :                  Distance:");
    EXPECT_EQ(frameRow(464).substr(0, 35), "Center :                  Distance:");
}

TEST_F(StatusLinesTest, EmptySlotsShowNoStar) {
    const std::pair<std::function<std::string()>, const char*> lines[] = {
        {[] { return nearLineText(1); }, "Nearest: "}, {[] { return nearLineText(2); }, "Near2  : "},
        {[] { return nearLineText(3); }, "Near3  : "}, {[] { return nearLineText(4); }, "Near4  : "},
        {centerLineText, "Center : "},          {mouseLineText, "Mouse  : "},
    };
    for (const auto& [text, prefix] : lines) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(text(), noStarLine(prefix));
        EXPECT_EQ(text().size(), 81u);
    }
    drawPanel();
    EXPECT_EQ(frameRow(456), "Nearest: No star          Distance:        ly   H:         A:         E:        ");
    EXPECT_EQ(frameRow(464), "Center : No star          Distance:        ly   H:         A:         E:        ");
    EXPECT_EQ(frameRow(448), "Mouse  : No star          Distance:        ly   H:         A:         E:        ");
}

TEST_F(StatusLinesTest, DistanceColumnIsFixedForEveryStarLine) {
    cameraFromSun(ly10);
    const StarIndex stars[] = {0, 54, 3002, 3003, 3004, 7779};
    for (const StarIndex s : stars) {
        SCOPED_TRACE(s);
        nearestStars[0] = s;
        hoverStar = s;
        centreStar = s;
        for (const std::string& text : {nearLineText(1), mouseLineText(), centerLineText()}) {
            // The distance label starts at 9 + 16 + 1 = 26 for named, anonymous and blank names
            // alike. The minimum of 80 characters below means each line covers its full row.
            EXPECT_EQ(text.substr(26, 9), "Distance:") << text;
            EXPECT_EQ(text.substr(47, 3), " H:") << text;
            EXPECT_GE(text.size(), 80u);
        }
    }
}

TEST_F(StatusLinesTest, Magnitudes) {
    // Ten parsecs away the apparent magnitude is the absolute one.
    const StarMagnitudes tenParsecs = starMagnitudes(6, 32.616);
    EXPECT_NEAR(tenParsecs.here, tenParsecs.absolute, 1e-12);
    EXPECT_DOUBLE_EQ(tenParsecs.absolute, absoluteMagnitude(6));
    // From the Sun's own distance H and E agree; Sirius is about -1.46.
    const double siriusLy = fromStar(6).length() * lyPerUnit;
    const StarMagnitudes sirius = starMagnitudes(6, siriusLy);
    EXPECT_NEAR(sirius.here, sirius.fromEarth, 1e-9);
    EXPECT_NEAR(sirius.fromEarth, -1.46, 0.01);
    // The Sun seen from Earth is -26.7 whatever the viewpoint.
    for (const double ly : {1e-6, 1.0, 5000.0}) {
        const StarMagnitudes sun = starMagnitudes(0, ly);
        EXPECT_NEAR(sun.fromEarth, -26.72, 0.005);
    }
    // From one light-year the correction to the absolute magnitude is 5 * log10(1 / 32.616), about
    // -7.567. With -2.717 here, the Sun's absolute magnitude is about 4.85, the "A: 4.8" of the
    // star lines.
    EXPECT_NEAR(starMagnitudes(0, 1.0).here, -2.717, 0.001);
}

struct StackCase {
    const char* what;
    uint8_t toSun, center, near4, near3, near2, nearest, mouse;
    int rows[statusLineCount];  // toSun, center, near4, near3, near2, nearest, mouse; -1 not drawn
};

// The first line switched on takes row 472 and each further one sits 8 pixels higher, in the order
// of the prefixes. A line that is off leaves no gap: without To Sun and Center, Near4 drops to
// 472.
TEST_F(StatusLinesTest, LinesStackUpwardFromTheBase) {
    const char* prefixes[statusLineCount] = {"To Sun : ", "Center : ", "Near4  : ", "Near3  : ",
                                             "Near2  : ", "Nearest: ", "Mouse  : "};
    const StackCase cases[] = {
        {"defaults", 1, 1, 0, 0, 0, 1, 1, {472, 464, -1, -1, -1, 456, 448}},
        {"no To Sun, no Center", 0, 0, 1, 1, 1, 1, 1, {-1, -1, 472, 464, 456, 448, 440}},
        {"Center switched on", 0, 1, 1, 1, 1, 1, 1, {-1, 472, 464, 456, 448, 440, 432}},
        {"everything", 1, 1, 1, 1, 1, 1, 1, {472, 464, 456, 448, 440, 432, 424}},
        {"only Mouse", 0, 0, 0, 0, 0, 0, 1, {-1, -1, -1, -1, -1, -1, 472}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearPlaneBuffers();
        toSunLineOn = c.toSun;
        centerLineOn = c.center;
        near4LineOn = c.near4;
        near3LineOn = c.near3;
        near2LineOn = c.near2;
        nearestLineOn = c.nearest;
        mouseLineOn = c.mouse;
        drawPanel();
        int drawn = 0;
        for (int line = 0; line < statusLineCount; ++line) {
            // Lines that are off are skipped, so the row statusLineRow gives for them is not
            // tested.
            if (c.rows[line] < 0) continue;
            ++drawn;
            EXPECT_EQ(statusLineRow(static_cast<StatusLine>(line)), c.rows[line]);
            EXPECT_EQ(frameRow(c.rows[line], 9), prefixes[line]);
        }
        // Nothing above the topmost line.
        const int top = 472 - 8 * drawn;
        // With four lines drawn, top is 440 and the topmost line stands at 448, so the loop checks
        // rows 0 to 440.
        for (int y = 0; y < top + 8; y += 8) EXPECT_EQ(frameRow(y), std::string(80, ' ')) << y;
    }
}

TEST_F(StatusLinesTest, MouseLineNeedsTheMouse) {
    mouseInUse = 0;
    drawPanel();
    EXPECT_EQ(frameRow(472, 9), "To Sun : ");
    EXPECT_EQ(frameRow(464, 9), "Center : ");
    EXPECT_EQ(frameRow(456, 9), "Nearest: ");
    // Its row stays empty: no other line moves up into it.
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screenColour(x, 450), 0) << x;
    // The row is still assigned although nothing is drawn there: it depends on the line switches,
    // not on whether a mouse is in use.
    EXPECT_EQ(statusLineRow(StatusLine::mouse), 448);
}

TEST_F(StatusLinesTest, NothingWithThePanelOff) {
    statusPanelOn = 0;
    // The lines that are off by default are switched on too, so an empty frame shows that the
    // panel switch overrides each line's own.
    near2LineOn = near3LineOn = near4LineOn = 1;
    warpOn = 1;
    drawPanel();
    EXPECT_TRUE(frameBlank());
}

TEST_F(StatusLinesTest, LinesSwitchedOffDrawNothing) {
    // Near2, Near3 and Near4 are already off by default, so these four switches empty the panel
    // while the panel itself stays on.
    toSunLineOn = centerLineOn = nearestLineOn = mouseLineOn = 0;
    drawPanel();
    EXPECT_TRUE(frameBlank());
}

TEST_F(StatusLinesTest, EgaPanelSitsHigher) {
    enterMode(egaMode);
    panelBaseY = 342;
    cameraFromSun(ly5000);
    // The text is sent to the shown page because readTextRow reads the visible screen.
    textOnVisibleFrame = 1;
    drawPanel();
    textOnVisibleFrame = 0;
    EXPECT_EQ(readTextRow(0, 342, 41), "To Sun : 5000.00 ly       VisMag  :  15.8");
    EXPECT_EQ(readTextRow(0, 334, 9), "Center : ");
    EXPECT_EQ(readTextRow(0, 326, 9), "Nearest: ");
    EXPECT_EQ(readTextRow(0, 318, 9), "Mouse  : ");
    EXPECT_EQ(cellColours(0, 342), (std::set<int>{hardware(6), hardware(8)}));
}

}  // namespace
