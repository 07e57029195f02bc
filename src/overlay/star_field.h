// The part of the screen the star field owns, for drawings that must stay
// off the status panel and the command bar.
#pragma once
#include "display/lines.h"

// Every row above the highest status line shown, across the whole width.
PixelRect starFieldRect();
// The command bar's cells at the top left (empty when the bar is off).
PixelRect commandBarRect();
