// Star labels: the fitting tests, the order in which stars win a place, the
// density budget, the naming rule and the colours.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "journeys/pointer.h"
#include "journeys/travel.h"
#include "machine/machine.h"
#include "overlay/labels.h"
#include "support/overlay_fixture.h"

namespace {

class LabelsTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        noStarsMarked();
        trackedStar = noStar;
    }

    // Makes `placed` the labels already on the screen in this pass.
    static void alreadyLabelled(std::initializer_list<StarIndex> placed) {
        labelCount = 0;
        for (const StarIndex s : placed) labelList[labelCount++] = s;
    }

    static std::vector<StarIndex> labelled() { return {labelList, labelList + labelCount}; }
};

// Unnamed stars: labels 25 pixels wide (x - 12 .. x + 12).
constexpr StarIndex anonA = 4000;
constexpr StarIndex anonB = 4001;

struct FitCase {
    int rowsApart;
    int sharedPixels;  // columns the two labels have in common
    bool wideFits;
    bool narrowFits;
};

TEST_F(LabelsTest, FittingTests) {
    const FitCase cases[] = {
        {0, 0, true, true},  {0, 1, false, true},  {0, 2, false, true}, {0, 3, false, true},
        {0, 4, false, true}, {0, 5, false, false}, {0, 25, false, false},
        {5, 5, false, true}, {5, 25, false, true}, {4, 5, false, false}, {4, 25, false, false},
        {6, 25, true, true}, {-5, 5, false, true}, {-4, 5, false, false}, {-6, 25, true, true},
        {4, 4, false, true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowsApart << " rows apart, " << c.sharedPixels << " pixels shared");
        place(anonA, 100, 200);
        // A covers 88..112; B's label starts at 113 - shared.
        place(anonB, 125 - c.sharedPixels, 200 + c.rowsApart);
        alreadyLabelled({anonA});
        EXPECT_EQ(labelFits(anonB, LabelTest::wide), c.wideFits);
        EXPECT_EQ(labelFits(anonB, LabelTest::narrow), c.narrowFits);
        // The test is symmetric: B to the left of A.
        place(anonB, 75 + c.sharedPixels, 200 + c.rowsApart);
        EXPECT_EQ(labelFits(anonB, LabelTest::wide), c.wideFits);
        EXPECT_EQ(labelFits(anonB, LabelTest::narrow), c.narrowFits);
    }
}

TEST_F(LabelsTest, NamedLabelsAreThreePixelsPerLetterEachSide) {
    EXPECT_EQ(labelHalfWidth(0), 9);  // "Sol"
    EXPECT_EQ(labelHalfWidth(3002), 3 * static_cast<int>(std::strlen(starName(3002))));
    EXPECT_EQ(labelHalfWidth(3003), 12);
    EXPECT_EQ(labelHalfWidth(7779), 12);
    // "Sol" at 200 covers 191..209; an unnamed label ending at 190 fits, at 191 not.
    place(0, 200, 100);
    alreadyLabelled({0});
    place(anonA, 178, 100);
    EXPECT_TRUE(labelFits(anonA, LabelTest::wide));
    place(anonA, 179, 100);
    EXPECT_FALSE(labelFits(anonA, LabelTest::wide));
}

TEST_F(LabelsTest, NeitherUndrawnNorAlreadyLabelledStarsFit) {
    place(anonA, 100, 100);
    alreadyLabelled({anonA});
    EXPECT_FALSE(labelFits(anonA, LabelTest::narrow));
    EXPECT_FALSE(labelFits(anonA, LabelTest::wide));
    starClass[anonB] = 0;
    screenX[anonB] = 400;
    alreadyLabelled({});
    EXPECT_FALSE(labelFits(anonB, LabelTest::wide));
    tryLabel(noStar, LabelTest::wide);
    EXPECT_EQ(labelCount, 0);
}

TEST_F(LabelsTest, PriorityStarsComeFirstWhateverTheBudget) {
    labelLevel = 0;  // budget 5
    place(0, 40, 20);
    hoverStar = 10;
    centreStar = 11;
    trackedStar = 12;
    const StarIndex nearest[4] = {54, 55, 56, 57};
    for (int i = 0; i < 4; ++i) nearestStars[i] = nearest[i];
    const StarIndex priority[] = {10, 11, 12, 54, 55, 56, 57};
    int y = 40;
    for (const StarIndex s : priority) place(s, 300, y += 20);
    for (StarIndex s = 1; s <= 9; ++s) place(s, 500, 20 * s);  // plenty of room for the general pass
    drawLabels();
    EXPECT_EQ(labelled(), (std::vector<StarIndex>{0, 10, 11, 12, 54, 55, 56, 57}));
}

TEST_F(LabelsTest, ContestedPlaceGoesToTheEarlierPriorityStar) {
    // Sun, then hover, centre, tracked, nearest: all on one spot.
    place(0, 300, 300);
    place(10, 300, 300);
    place(11, 301, 300);
    place(12, 299, 301);
    place(54, 300, 299);
    trackedStar = 12;
    centreStar = 11;
    nearestStars[0] = 54;
    hoverStar = 10;
    drawLabels();
    EXPECT_EQ(labelled(), std::vector<StarIndex>{0});
    starClass[0] = 0;
    labelCount = 0;
    drawLabels();
    EXPECT_EQ(labelled(), std::vector<StarIndex>{10});
    starClass[10] = 0;
    labelCount = 0;
    drawLabels();
    EXPECT_EQ(labelled(), std::vector<StarIndex>{11});
}

TEST_F(LabelsTest, OneStarInSeveralRolesIsLabelledOnce) {
    place(54, 320, 240);
    hoverStar = 54;
    centreStar = 54;
    nearestStars[0] = 54;
    drawLabels();
    EXPECT_EQ(labelled(), std::vector<StarIndex>{54});
}

// Every priority star after the Sun gets the narrow test: an unnamed star
// whose label shares 2 columns with the Sun's is labelled in any of those
// roles, and not at all (the general pass is wide) without one.
TEST_F(LabelsTest, PriorityStarsAfterTheSunUseTheNarrowTest) {
    enum Role { none, hover, centre, tracked, nearest0, nearest1, nearest2, nearest3 };
    struct RoleCase { const char* what; Role role; bool labelled; };
    const RoleCase cases[] = {
        {"no role", none, false},           {"hover star", hover, true},
        {"centre star", centre, true},      {"tracked star", tracked, true},
        {"nearest star", nearest0, true},   {"second nearest", nearest1, true},
        {"third nearest", nearest2, true},  {"fourth nearest", nearest3, true},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.what);
        hoverStar = centreStar = trackedStar = noStar;
        for (StarIndex& s : nearestStars) s = noStar;
        labelCount = 0;
        place(0, 200, 100);      // "Sol": 191..209
        place(anonA, 220, 100);  // 208..232
        switch (c.role) {
            case none: break;
            case hover: hoverStar = anonA; break;
            case centre: centreStar = anonA; break;
            case tracked: trackedStar = anonA; break;
            default: nearestStars[c.role - nearest0] = anonA; break;
        }
        drawLabels();
        EXPECT_EQ(labelled(), c.labelled ? (std::vector<StarIndex>{0, anonA}) : std::vector<StarIndex>{0});
    }
}

TEST_F(LabelsTest, GeneralPassFillsTheBudgetInIndexOrder) {
    const int budgets[] = {5, 10, 15, 20, 30, 40, 50, 75, 100, 125, 150, 200, 250, 300, 400};
    for (int level = 0; level < 15; ++level) EXPECT_EQ(labelBudget[level], budgets[level]);

    // 450 unnamed stars on a grid, every label free of the others; listed in
    // reverse so that index order, not placement, decides.
    for (int i = 0; i < 450; ++i) place(static_cast<StarIndex>(4449 - i), 20 + 30 * (i % 20), 10 + 10 * (i / 20));
    for (const int level : {1, 7, 14}) {
        SCOPED_TRACE(level);
        labelLevel = static_cast<uint8_t>(level);
        labelCount = 0;
        drawLabels();
        ASSERT_EQ(labelCount, budgets[level]);
        for (int i = 0; i < labelCount; ++i) ASSERT_EQ(labelList[i], 4000 + i);
    }
}

TEST_F(LabelsTest, LastFramesLabelsStayPut) {
    labelLevel = 0;
    place(anonA, 100, 100);
    drawLabels();
    ASSERT_EQ(labelled(), std::vector<StarIndex>{anonA});
    // A lower-numbered star moves onto the label: the old label keeps its
    // place and the newcomer, offered later in the general pass, loses.
    place(3500, 104, 101);
    drawLabels();
    EXPECT_EQ(labelled(), std::vector<StarIndex>{anonA});
    // Starting afresh the lower index wins.
    labelCount = 0;
    drawLabels();
    EXPECT_EQ(labelled(), std::vector<StarIndex>{3500});
}

TEST_F(LabelsTest, PreviousLabelsUseTheNarrowTest) {
    labelLevel = 0;
    place(anonA, 100, 100);
    place(anonB, 200, 100);
    drawLabels();
    ASSERT_EQ(labelled(), (std::vector<StarIndex>{anonA, anonB}));
    // B slides until the labels share 4 pixels: still kept; at 5 it is lost.
    place(anonB, 121, 100);
    drawLabels();
    EXPECT_EQ(labelled(), (std::vector<StarIndex>{anonA, anonB}));
    place(anonB, 120, 100);
    drawLabels();
    EXPECT_EQ(labelled(), std::vector<StarIndex>{anonA});
}

TEST_F(LabelsTest, PreviousLabelsAreKeptBeyondTheBudgetUpToCapacity) {
    // 420 labels from an earlier pass at a high level, all still free.
    for (int i = 0; i < 420; ++i) place(static_cast<StarIndex>(4000 + i), 20 + 30 * (i % 20), 10 + 10 * (i / 20));
    labelLevel = 14;
    drawLabels();
    ASSERT_EQ(labelCount, 400);
    labelLevel = 0;  // lowered without the command's reset
    drawLabels();
    EXPECT_EQ(labelCount, 400);
    // The Sun plus a full list: the list stops at its capacity.
    for (int i = 0; i < labelCapacity; ++i) labelList[i] = static_cast<StarIndex>(4000 + i);
    labelCount = labelCapacity;
    place(0, 630, 470);
    drawLabels();
    EXPECT_EQ(labelCount, labelCapacity);
    EXPECT_EQ(labelList[0], 0);
    EXPECT_EQ(labelList[labelCapacity - 1], 4000 + labelCapacity - 2);
}

TEST_F(LabelsTest, LabelsOffKeepsTheListAndDrawsNothing) {
    place(anonA, 100, 100);
    alreadyLabelled({anonA, anonB});
    labelsOn = 0;
    drawLabels();
    EXPECT_EQ(labelCount, 2);
    EXPECT_TRUE(frameBlank());
}

TEST_F(LabelsTest, NamedStarsShowTheirNameAndUnnamedTheirNumber) {
    place(3002, 300, 100);
    place(3003, 300, 200);
    place(7779, 300, 300);
    drawLabels();
    showDrawnFrame();
    const std::string name = starName(3002);
    const int nameX = 300 - 3 * static_cast<int>(name.size());
    EXPECT_EQ(readSmallText(nameX, 102, static_cast<int>(name.size())), name);
    EXPECT_EQ(readSmallText(288, 202, 4), "3003");
    EXPECT_EQ(readSmallText(288, 302, 4), "7779");
    // Four opaque cells 6 pixels apart cover columns 288..313, rows 202..207.
    // Background 2 (dark green, from star 2355 on) with black text.
    EXPECT_EQ(cellColours(288, 202, 26, 6), (std::set<int>{hardware(0), hardware(2)}));
    EXPECT_EQ(screenColour(314, 204), 0);
    EXPECT_EQ(screenColour(300, 208), 0);
}

TEST_F(LabelsTest, LabelTextIsClippedByWholeCells) {
    // "3003" centred on x = 8 starts at -4: the first cell is dropped whole,
    // the other three are drawn.
    place(3003, 8, 100);
    drawLabels();
    showDrawnFrame();
    EXPECT_EQ(readSmallText(2, 102, 3), "003");
    for (int y = 102; y < 108; ++y) {
        EXPECT_EQ(screenColour(0, y), 0);
        EXPECT_EQ(screenColour(1, y), 0);
    }
    // Below row 470 the text row is past 472: nothing at all.
    clearPlaneBuffers();
    labelCount = 0;
    place(3003, 300, 471);
    drawLabels();
    EXPECT_EQ(labelCount, 1);
    EXPECT_TRUE(frameBlank());
}

// The label pass as the rules state it, written plainly: every fitting test
// scans the labels placed so far, and every label is drawn cell by cell.
class ReferenceLabelPass {
public:
    std::vector<StarIndex> list;
    // Stars refused because a placed label was in the way, by test.
    int wideRefusals = 0;
    int narrowRefusals = 0;

    // `previous`: labelList as the last pass left it.
    void run(const std::vector<StarIndex>& previous) {
        const int budget = labelBudget[labelLevel];
        if (labelsOn == 0) {
            list = previous;
            return;
        }
        list.clear();
        tryStar(0, true);
        tryStar(hoverStar, false);
        tryStar(centreStar, false);
        tryStar(trackedStar, false);
        for (const StarIndex s : nearestStars) tryStar(s, false);
        for (size_t i = 0; list.size() < labelCapacity && i < previous.size(); ++i) tryStar(previous[i], false);
        for (int s = 1; static_cast<int>(list.size()) < budget && s < drawnStarCount; ++s) {
            tryStar(static_cast<StarIndex>(s), true);
        }
    }

private:
    static int halfWidth(StarIndex s) { return s <= 3002 ? 3 * static_cast<int>(std::strlen(starName(s))) : 12; }

    bool fits(StarIndex s, bool wide) const {
        if (starClass[s] == 0) return false;
        const int m = wide ? 0 : 2;
        const int r = wide ? 6 : 5;
        const int left = screenX[s] - halfWidth(s) + m;
        const int right = screenX[s] + halfWidth(s) - m;
        for (const StarIndex e : list) {
            if (e == s) return false;
            if (std::abs(screenY[s] - screenY[e]) < r) {
                const int eLeft = screenX[e] - halfWidth(e) + m;
                const int eRight = screenX[e] + halfWidth(e) - m;
                if ((left <= eLeft && eLeft <= right) || (eLeft <= left && left <= eRight)) return false;
            }
        }
        return true;
    }

    bool fitsCounted(StarIndex s, bool wide) {
        if (fits(s, wide)) return true;
        if (starClass[s] != 0 && std::find(list.begin(), list.end(), s) == list.end()) {
            ++(wide ? wideRefusals : narrowRefusals);
        }
        return false;
    }

    void draw(StarIndex s) {
        list.push_back(s);
        textBackground = labelBackground(s);
        textColour = labelForeground(textBackground);
        char number[12];
        std::snprintf(number, sizeof number, "%i", static_cast<int>(s));
        const char* text = s <= 3002 ? starName(s) : number;
        auto x = static_cast<int16_t>(screenX[s] - halfWidth(s));
        for (; *text != '\0'; ++text, x = static_cast<int16_t>(x + 6)) {
            drawSmallChar(static_cast<unsigned char>(*text), x, static_cast<int16_t>(screenY[s] + 2));
        }
    }

    void tryStar(StarIndex s, bool wide) {
        if (s == noStar || list.size() >= labelCapacity) return;
        if (fitsCounted(s, wide)) draw(s);
    }
};

// The bytes of the frame being drawn.
std::vector<uint8_t> drawnFrame() {
    std::vector<uint8_t> bytes;
    for (int p = 0; p < 4; ++p) {
        if (displayMode == egaMode) {
            const uint32_t page = backPage == 1 ? egaPage1Offset : 0;
            bytes.insert(bytes.end(), videoMemory[p] + page, videoMemory[p] + page + 28000);
        } else {
            bytes.insert(bytes.end(), planeBuffers[p], planeBuffers[p] + planeBufferBytes);
        }
    }
    return bytes;
}

void restoreFrame(const std::vector<uint8_t>& bytes) {
    for (int p = 0; p < 4; ++p) {
        if (displayMode == egaMode) {
            const uint32_t page = backPage == 1 ? egaPage1Offset : 0;
            std::copy_n(bytes.begin() + p * 28000, 28000, videoMemory[p] + page);
        } else {
            std::copy_n(bytes.begin() + p * static_cast<long>(planeBufferBytes), planeBufferBytes, planeBuffers[p]);
        }
    }
}

// Random screens: crowded and sparse skies, clusters where labels contend,
// every level, priority stars, last frame's labels (real ones from a pass,
// or any stars at all), both star counts and all three display modes; now
// and then stars off the screen, which no projection gives but the pass
// must take as it always did. Each view runs twice, the second pass keeping
// the first one's labels, and both the labels and the pixels must agree.
TEST_F(LabelsTest, SameLabelsAndPixelsAsThePlainScanOnRandomViews) {
    std::mt19937 random(20261214);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const DisplayMode modes[] = {vgaMode, vga8Mode, egaMode};
    int wideRefusals = 0;
    int narrowRefusals = 0;
    for (int view = 0; view < 3000; ++view) {
        SCOPED_TRACE(testing::Message() << "view " << view);
        enterMode(modes[view % 3]);
        const int height = displayMode == egaMode ? 350 : 480;
        const int drawnPerMille = std::array{5, 30, 120, 400, 1000}[uniform(0, 4)];
        const bool offScreen = uniform(0, 9) == 0;
        const int clusters = uniform(0, 6);
        for (int s = 0; s < 7780; ++s) {
            starClass[s] = uniform(0, 999) < drawnPerMille ? static_cast<uint8_t>(uniform(1, 7)) : 0;
            if (clusters > 0 && uniform(0, 1) == 0) {
                // Around one of a few points a few dozen pixels across.
                const int c = s % clusters;
                screenX[s] = static_cast<int16_t>(std::clamp(80 * c + 40 + uniform(-30, 30), 0, 639));
                screenY[s] = static_cast<int16_t>(std::clamp(60 * c + 30 + uniform(-12, 12), 0, height - 1));
            } else {
                screenX[s] = static_cast<int16_t>(uniform(0, 639));
                screenY[s] = static_cast<int16_t>(uniform(0, height - 1));
            }
            if (offScreen && uniform(0, 49) == 0) {
                screenX[s] = static_cast<int16_t>(uniform(-200, 900));
                screenY[s] = static_cast<int16_t>(uniform(-40, 520));
            }
        }
        const auto anyStar = [&] { return uniform(0, 3) == 0 ? noStar : static_cast<StarIndex>(uniform(0, 7779)); };
        hoverStar = anyStar();
        centreStar = anyStar();
        trackedStar = anyStar();
        for (StarIndex& s : nearestStars) s = anyStar();
        labelLevel = static_cast<uint8_t>(uniform(0, 14));
        drawnStarCount = uniform(0, 3) == 0 ? 3003 : 7780;
        labelsOn = uniform(0, 19) == 0 ? 0 : 1;
        plainLabelColours = static_cast<uint8_t>(uniform(0, 5) == 0);
        labelCount = 0;
        if (uniform(0, 1) == 0) {
            labelCount = static_cast<int16_t>(uniform(0, labelCapacity));
            for (int i = 0; i < labelCount; ++i) labelList[i] = anyStar();
        }

        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<StarIndex> previous(labelList, labelList + labelCount);
            const std::vector<uint8_t> before = drawnFrame();
            ReferenceLabelPass reference;
            reference.run(previous);
            const std::vector<uint8_t> expected = drawnFrame();

            // The same start for the program's pass.
            restoreFrame(before);
            std::copy(previous.begin(), previous.end(), labelList);
            labelCount = static_cast<int16_t>(previous.size());
            drawLabels();
            ASSERT_EQ(labelled(), reference.list) << "pass " << pass;
            ASSERT_TRUE(drawnFrame() == expected) << "pass " << pass;
            wideRefusals += reference.wideRefusals;
            narrowRefusals += reference.narrowRefusals;
        }
    }
    // The views must have put both fitting tests to work.
    EXPECT_GT(wideRefusals, 0);
    EXPECT_GT(narrowRefusals, 0);
}

struct BackgroundCase { StarIndex star; uint8_t background; };

TEST_F(LabelsTest, BackgroundsByStar) {
    const BackgroundCase cases[] = {
        // The famous stars one by one.
        {0, 15},  {1, 12},  {2, 12},  {3, 12},  {4, 12},  {5, 13},  {6, 12},  {7, 9},
        {8, 11},  {9, 12},  {10, 11}, {11, 13}, {12, 12}, {13, 11}, {14, 9},  {15, 13},
        {16, 12}, {17, 11}, {18, 11}, {19, 11}, {20, 11}, {21, 12}, {22, 13}, {23, 13},
        {24, 13}, {25, 11}, {26, 13}, {27, 11}, {28, 11}, {29, 9},  {30, 11},
        // Then runs, first and last star of each.
        {31, 13},
        {37, 13},    {38, 9},     {53, 9},     {54, 8},     {71, 8},     {72, 12},   {73, 12},
        {74, 8},     {101, 8},    {102, 13},   {113, 13},   {114, 8},    {116, 8},   {117, 14},
        {157, 14},   {158, 10},   {256, 10},   {257, 9},    {346, 9},    {347, 10},  {528, 10},
        {529, 2},    {1870, 2},   {1871, 12},  {1885, 12},  {1886, 2},   {2348, 2},  {2349, 9},
        {2354, 9},   {2355, 2},   {7779, 2},
    };
    for (const BackgroundCase& c : cases) EXPECT_EQ(labelBackground(c.star), c.background) << c.star;
    plainLabelColours = 1;
    for (const BackgroundCase& c : cases) EXPECT_EQ(labelBackground(c.star), 2) << c.star;
}

TEST_F(LabelsTest, ForegroundsByMode) {
    const uint8_t expected[3][16] = {
        {1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 5, 0, 0, 7},  // EGA
        {1, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 1},  // VGA 16 colours
        {1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 5, 5, 1, 7},  // VGA 8 colours
    };
    for (const DisplayMode mode : {egaMode, vgaMode, vga8Mode}) {
        displayMode = mode;
        for (uint8_t b = 0; b < 16; ++b) EXPECT_EQ(labelForeground(b), expected[mode][b]) << mode << " " << int(b);
    }
}

TEST_F(LabelsTest, SunLabelColoursOnScreen) {
    // The Sun's yellow (15) background, with grey 1 text on VGA and grey 7 otherwise.
    struct ModeCase { DisplayMode mode; uint8_t foreground; };
    for (const ModeCase c : {ModeCase{vgaMode, 1}, ModeCase{vga8Mode, 7}, ModeCase{egaMode, 7}}) {
        const DisplayMode mode = c.mode;
        SCOPED_TRACE(mode);
        enterMode(mode);
        labelCount = 0;
        place(0, 320, 100);
        drawLabels();
        showDrawnFrame();
        EXPECT_EQ(readSmallText(311, 102, 3), "Sol");
        EXPECT_EQ(cellColours(311, 102, 16, 6), (std::set<int>{hardware(c.foreground), hardware(15)}));
    }
}

}  // namespace
