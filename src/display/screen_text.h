// Reading text back from the visible screen: the status panel, the command
// bar, the picker lists (large font) and the star labels (small font), for
// tests and for `--screen-text FILE`.
//
// The visible screen is EGA page adapter.displayPage (350 rows) in mode 10h,
// otherwise the page at offset 0 of video memory (480 rows). A cell is read
// by its pixel colours: a cell of exactly two colours whose pattern is a
// glyph (either colour may be the foreground) reads as that character; a
// cell of one colour reads as a blank.
//
// Finding large-font rows. A candidate row is a pixel row y and a phase
// (0..7): the cells at x = phase, phase + 8, ... up to 632. A candidate with
// at least 2 non-blank glyph cells is kept; candidates are then accepted in
// order of their glyph count (most first), and one whose glyph cells overlap
// an accepted row's is dropped, so rows shifted by a few pixels, which match
// only by chance, give way to the real row. A row's text starts at the phase
// column (leading blanks keep the position in 8-pixel steps) and ends at its
// last glyph cell, extended over the blank cells that follow in the row's
// background colour (its commonest glyph background) unless that is colour
// 0, the empty screen's. Unreadable cells inside the text read as '?'.
//
// Finding small-font labels. A label cell at (x, y) is the window of 7 x 6
// pixels whose column 0, column 6 and row 5 have the cell's background
// colour (its pixel at (x, y)) and whose other pixels, all in one colour,
// form a small glyph. A label starts at a glyph cell and goes on in 6-pixel
// steps over glyph cells of the same two colours, allowing single blank cells
// (spaces, and the characters the small font has no glyph for); it ends at
// its last glyph. A label needs at least 2 letters or digits, so single star
// pixels (which look like '.') are not labels. Labels are accepted like rows,
// most glyphs first and without overlap, and never inside a large-font row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FoundText {
    int16_t x;  // the row's phase for large-font rows; the first cell for labels
    int16_t y;
    std::string text;
};

// Reads `cells` large-font cells at x, x + 8, ... on row y: the glyph's
// character, ' ' for a one-colour cell, '?' for anything else or off screen.
std::string readTextRow(int x, int y, int cells);
// The same with small-font cells at x, x + 6, ...
std::string readSmallText(int x, int y, int cells);

// Every large-font row on the visible screen, ordered by y then x.
std::vector<FoundText> findTextRows();
// Every small-font label, ordered by y then x.
std::vector<FoundText> findLabels();

// The rows as "y: text" lines, then the labels as "x,y: text" lines.
std::string screenTextListing();
// Writes the listing to a file; false when it cannot be written.
bool writeScreenText(const std::string& path);
