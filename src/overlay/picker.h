// The five-column star picker that Find and Goto open.
#pragma once
#include <cstdint>
#include "catalog/catalog.h"

constexpr int16_t pickerRowsVga = 60;
constexpr int16_t pickerRowsEga = 44;
constexpr int16_t pickerEntryChars = 16;

// Modal: covers the visible screen with the five columns and returns the
// chosen star, or -1 when the user leaves with Esc. The caller hides the
// mouse pointer first.
StarIndex pickStar();
// The active column while pickStar runs, -1 otherwise: the web page reads it
// to turn a tap on a name into the keys that choose it.
extern int16_t pickerActiveColumn;
void resetPicker();
// Draws a column's rows from list position `position` down; the active
// column shows its top row (the cursor) highlighted.
void drawPickerColumn(int16_t column, int32_t position, bool active);
// One entry, exactly 16 characters, in the current text colours.
void drawPickerEntry(int32_t position, int16_t x, int16_t y);

// Rows on the screen in the current display mode (60 VGA, 44 EGA).
int16_t pickerRows();
// Where the cursor of `column` goes for one key of the picker; keys that do
// not move the cursor leave it where it was.
int32_t movePickerCursor(int32_t cursor, uint16_t key, int column);
// The 16 characters drawPickerEntry shows for a list position.
void formatPickerEntry(int32_t position, char out[pickerEntryChars + 1]);

// Finding a star by name: letters and digits typed in the picker move the
// active column's cursor to an entry whose name starts with what was typed
// (any case). A pause this long starts a new search.
constexpr uint32_t pickerSearchPauseMs = 1000;
// True when the column's names are in character-code order.
bool pickerColumnSortedByName(int column);
// The list position the search for `prefix` gives in `column`, or -1 when no
// entry matches: the next match going down from the cursor, wrapping, the
// cursor's own entry included unless `fresh` (a new search moves on to the
// next match; in the column sorted by name that is the first match unless
// the cursor is already on one). Not `fresh`, the column sorted by name
// gives its first match.
int32_t findPickerEntry(int column, int32_t cursor, const char* prefix, bool fresh);
