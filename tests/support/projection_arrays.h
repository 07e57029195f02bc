// The projection's working arrays in static storage, and the screen
// geometry of each mode, for projecting stars without start-up's allocation
// or graphics.
#pragma once

// Points the working-array handles at zeroed static arrays and fills the
// inverse square root table.
void useStaticProjectionArrays();

// The centre, size and scale of the 640x480 and 640x350 screens.
void setVgaGeometry();
void setEgaGeometry();
