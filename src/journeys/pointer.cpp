// What the mouse pointer is over.
#include "journeys/pointer.h"

StarIndex hoverStar = noStar;

void resetPointerState() {
    hoverStar = noStar;
}
