// The command bar at the top left: letters, names or nothing.
#include <string>

#include "overlay/command_bar.h"
#include "shell/commands.h"
#include "support/overlay_fixture.h"

namespace {

using CommandBarTest = OverlayTest;

TEST_F(CommandBarTest, StartsWithNames) { EXPECT_EQ(commandBarMode, 2); }

TEST_F(CommandBarTest, HotkeysAreTheFirstCapitalOfEachName) {
    // The length is passed explicitly, so the comparison does not depend on a terminator after the
    // twentieth letter.
    EXPECT_EQ(std::string(commandHotkeys, 20), "ABCDEFGHILMNQRSTUVWX");
    for (int i = 0; i < 20; ++i) {
        const std::string name = commandNames[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(name.size(), 10u);
        const size_t capital = name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // This must stop the test, because indexing the name with npos in the next check would be
        // out of range.
        ASSERT_NE(capital, std::string::npos);
        EXPECT_EQ(name[capital], commandHotkeys[i]);
    }
}

TEST_F(CommandBarTest, LettersOneColumnWide) {
    commandBarMode = 1;
    drawCommandBar();
    showDrawnFrame();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(readTextRow(0, 8 * i, 1), std::string(1, commandHotkeys[i])) << i;
        // Nothing to the right of the letter.
        EXPECT_EQ(cellColours(8, 8 * i), std::set<int>{0}) << i;
    }
    // Rows are 8 pixels high, so 136 is row 17, counted from zero, which is V in the list of
    // hotkeys.
    EXPECT_EQ(readTextRow(0, 136, 1), "V");
    // Nothing below the twentieth row.
    EXPECT_EQ(cellColours(0, 160, 8, 8), std::set<int>{0});
    EXPECT_EQ(cellColours(0, 0, 8, 8), (std::set<int>{hardware(panelColour), hardware(panelBackground)}));
}

TEST_F(CommandBarTest, NamesTenColumnsWide) {
    commandBarMode = 2;
    drawCommandBar();
    showDrawnFrame();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(readTextRow(0, 8 * i, 10), commandNames[i]) << i;
        // Ten columns of 8 pixels end at 80, the first pixel that must stay black.
        EXPECT_EQ(cellColours(80, 8 * i), std::set<int>{0}) << i;
    }
    EXPECT_EQ(readTextRow(0, 136, 10), "reVerse   ");
    // The trailing blanks are painted in the panel background.
    EXPECT_EQ(cellColours(72, 136), std::set<int>{hardware(panelBackground)});
    // Twenty rows of 8 pixels end at 160.
    EXPECT_EQ(cellColours(0, 160, 80, 8), std::set<int>{0});
}

TEST_F(CommandBarTest, NoBarLeavesTheCornerAlone) {
    // The star is put inside the area a bar would cover, so its survival shows that mode 0 paints
    // nothing, not even a background.
    place(5, 3, 3);
    plotStars(starClass, screenX, screenY, drawnStarCount);
    commandBarMode = 0;
    drawCommandBar();
    showDrawnFrame();
    EXPECT_EQ(screenColour(3, 3), hardware(1));
    EXPECT_EQ(cellColours(0, 0, 80, 160), (std::set<int>{0, hardware(1)}));
}

TEST_F(CommandBarTest, FollowsTheBlandColours) {
    for (const DisplayMode mode : {vgaMode, vga8Mode, egaMode}) {
        SCOPED_TRACE(mode);
        enterMode(mode);
        // The colours are set after the mode switch, so they are the ones in force when the bar is
        // drawn. Finding exactly these two over all 80 by 160 pixels shows that the whole bar is
        // painted.
        blandColours = 1;
        panelColour = 0;
        panelBackground = 2;
        drawCommandBar();
        showDrawnFrame();
        EXPECT_EQ(readTextRow(0, 0, 10), "AntiClock ");
        EXPECT_EQ(cellColours(0, 0, 80, 160), (std::set<int>{hardware(0), hardware(2)}));
    }
}

}  // namespace
