// Star labels in the small font.
#pragma once
#include <cstdint>
#include "catalog/catalog.h"

constexpr int labelCapacity = 410;
enum class LabelTest : uint8_t { wide, narrow };

extern uint16_t labelsOn;
extern uint8_t labelLevel;
extern const int16_t labelBudget[15];
extern uint8_t plainLabelColours;
extern int16_t labelCount;
extern StarIndex labelList[labelCapacity];
extern StarIndex previousLabels[labelCapacity];
// The star a click turn follows, labelled first; the journeys set it.
extern StarIndex trackedStar;     // -1 when no journey runs

void drawLabels();
void tryLabel(StarIndex s, LabelTest kind);
bool labelFits(StarIndex s, LabelTest kind);
void drawLabel(StarIndex s);

void resetLabels();

// Half the width of a star's label in pixels: 3 per name character for the
// stars that show their name, 12 for those labelled by their four-digit number.
int labelHalfWidth(StarIndex s);
// Logical colours of a star's label in the current display mode.
uint8_t labelBackground(StarIndex s);
uint8_t labelForeground(uint8_t background);
