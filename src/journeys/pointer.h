// What the mouse pointer is over.
#pragma once
#include "catalog/catalog.h"

extern StarIndex hoverStar;       // -1: no star under the pointer

void resetPointerState();
