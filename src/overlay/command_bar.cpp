// The column of the twenty single-letter commands at the top left. Mouse
// clicks on it are mapped back to keys by row, so the layout is fixed: one
// command per 8-pixel row from the top.
#include "overlay/command_bar.h"

#include "display/text.h"
#include "display/video_modes.h"

uint8_t commandBarMode = 2;

const char commandHotkeys[20] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'L',
                                 'M', 'N', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X'};

const char* const commandNames[20] = {
    "AntiClock ", "Bland     ", "Clockwise ", "Down      ", "Explore   ",
    "Find      ", "Goto      ", "Halfway   ", "Impulse   ", "Left      ",
    "MicroWarp ", "Nearest   ", "Quit      ", "Right     ", "Sun       ",
    "Titles    ", "Up        ", "reVerse   ", "Warp      ", "eXtreme   ",
};

void drawCommandBar() {
    textColour = panelColour;
    textBackground = panelBackground;
    if (commandBarMode == 1) {
        for (int i = 0; i < 20; ++i) {
            drawChar(commandHotkeys[i], 0, static_cast<int16_t>(8 * i));
        }
    } else if (commandBarMode == 2) {
        for (int i = 0; i < 20; ++i) {
            drawText(0, static_cast<int16_t>(8 * i), commandNames[i]);
        }
    }
}

void resetCommandBar() { commandBarMode = 2; }
