// The projection's per-star working arrays and per-frame results, read by the
// star plot, the overlays and the journeys. Declarations only.
#pragma once
#include <cstddef>
#include <cstdint>
#include "catalog/catalog.h"

constexpr int starCapacity = 7800;        // working-array room for the built-in table
constexpr int candidateFlagCount = 7788;
constexpr int invSqrtEntries = 4100;

// Start-up facts about the machine (set once by programMain).
extern uint16_t cpuIs386;
extern int32_t drawnStarCount;    // the table's stars, or 3003 below the 386
// Slots in each working array: starCapacity for the built-in table, more for
// a larger loaded one (the stride of the direction planes).
extern int32_t starSlots;
// Flags for the forward-flight walk: candidateFlagCount for the built-in table.
extern int32_t candidateSlots;

// View snapshot.
extern int32_t cameraUnits[3];
extern int16_t frameFixed[9];   // right, down, forward x 32760
extern double frameCopy[9];

// Working arrays; allocated at start-up (allocateWorkingArrays).
extern int16_t* starDirection;  // 3 per star, in planes (starDirectionOf)
extern uint32_t* starDistanceSq;
extern int16_t* screenX;
extern int16_t* screenY;
extern uint8_t* starClass;
extern uint32_t* invSqrtTable;

extern uint8_t* candidateFlags;
extern StarIndex nearestStars[4];
extern uint64_t nearestDistSq[4];
extern StarIndex centreStar;
extern StarIndex centreStarSecond;

// The star under the mouse pointer (projection/pointer_hover.cpp).
extern StarIndex hoverStar;       // -1: none

constexpr uint8_t veryCloseClass = 255;

// The directions' block holds three planes of starCapacity words: every
// star's first component, then every second, then every third, so that the
// star loops read and write them as whole vectors.
inline int16_t* starDirectionPlane(int axis) { return starDirection + static_cast<ptrdiff_t>(axis) * starSlots; }
inline int16_t& starDirectionOf(int star, int axis) {
    return starDirection[static_cast<ptrdiff_t>(axis) * starSlots + star];
}
