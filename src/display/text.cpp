// Text cells: opaque 8-pixel-wide cells of either font, at any pixel
// position, into the frame being drawn or straight onto the visible screen.
#include "display/text.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "display/video_modes.h"
#include "machine/video.h"

uint8_t textOnVisibleFrame = 0;

namespace {

constexpr int firstCode = 0x20;
constexpr int lastCode = 0x7B;
constexpr uint8_t blankGlyph[8] = {};

static_assert(std::endian::native == std::endian::little, "text rows are composed for little-endian loads");

const uint8_t* glyphOf(const uint8_t* font, int16_t code) {
    // Codes outside the fonts never reach here from the program; they draw a blank cell.
    if (code < firstCode || code > lastCode) return blankGlyph;
    return font + (code - firstCode) * 8;
}

// Writes one cell row into the byte pair at `row` of one plane: `cellMask`
// covers the cell's 8 pixels (spread over 16 bits), `glyph` its set pixels.
// The second byte is touched only when the cell straddles it.
inline void mergePair(uint8_t* row, uint16_t cellMask, uint16_t glyph, bool fgBit, bool bgBit,
                      bool straddles) {
    const uint16_t bits = static_cast<uint16_t>((fgBit ? glyph : 0u) | (bgBit ? (cellMask & ~glyph) : 0u));
    const uint16_t keep = static_cast<uint16_t>(~cellMask);
    row[0] = static_cast<uint8_t>((row[0] & (keep >> 8)) | (bits >> 8));
    if (straddles) row[1] = static_cast<uint8_t>((row[1] & keep) | bits);
}

// An opaque cell writes all its pixels; a see-through one only the glyph's.
void drawCell(const uint8_t* glyph, int rows, int16_t x, int16_t y, bool opaque = true) {
    // Unsigned compare: negative positions fail too; no partial clipping.
    if (static_cast<uint16_t>(x) > 632 || static_cast<uint16_t>(y) > lowestCellTop) return;

    const uint8_t fg = colourTable[textColour & 15];
    const uint8_t bg = colourTable[textBackground & 15];
    const int shift = x & 7;
    const bool straddles = shift != 0;
    const uint16_t fullMask = static_cast<uint16_t>(0xFF00u >> shift);
    const uint32_t offset = static_cast<uint32_t>(y) * bytesPerRow + static_cast<uint32_t>(x >> 3);

    if (displayMode != egaMode && textOnVisibleFrame == 0) {
        // Plane buffers, planes in the order 3, 0, 1, 2: in 8 colours the
        // plane-3 handle is the plane-0 buffer, and plane 0 written last wins.
        static constexpr int order[4] = {3, 0, 1, 2};
        for (int r = 0; r < rows; ++r) {
            const uint16_t bits = static_cast<uint16_t>((glyph[r] << 8) >> shift);
            const uint16_t cellMask = opaque ? fullMask : bits;
            const uint32_t at = offset + static_cast<uint32_t>(r) * bytesPerRow;
            for (int p : order) {
                mergePair(planeBuffers[p] + at, cellMask, bits, (fg >> p) & 1, (bg >> p) & 1, straddles);
            }
        }
        return;
    }

    // Video memory: the EGA page being drawn, the EGA page on the screen, or
    // the single VGA page. All four planes are written, as write mode 2 does.
    uint32_t base = 0;
    if (displayMode == egaMode) {
        const uint16_t page = textOnVisibleFrame ? static_cast<uint16_t>(1 - backPage) : backPage;
        base = page ? egaPage1Offset : 0;
    }
    for (int r = 0; r < rows; ++r) {
        const uint16_t bits = static_cast<uint16_t>((glyph[r] << 8) >> shift);
        const uint16_t cellMask = opaque ? fullMask : bits;
        const uint32_t at = base + offset + static_cast<uint32_t>(r) * bytesPerRow;
        // Rows far below an EGA page 1 run past the adapter's 64 KB window;
        // those writes reach no memory.
        if (at >= videoPlaneBytes) break;
        const bool second = straddles && at + 1 < videoPlaneBytes;
        for (int p = 0; p < 4; ++p) {
            mergePair(videoMemory[p] + at, cellMask, bits, (fg >> p) & 1, (bg >> p) & 1, second);
        }
    }
}

// A whole string into the plane buffers. The cells of one string are
// composed first, row by row across the screen (a later cell covers what it
// shares with the one before, as drawing them in turn would), and each
// composed row is merged into each plane 64 pixels at a time: the same
// pixels as drawCell for every cell, for a fraction of the work. The rows
// are composed in the planes' byte order as a little-endian load sees it.
template <int Rows, int Advance>
bool drawTextOnPlaneBuffers(const uint8_t* font, const char* text, int n, int16_t x, int16_t y) {
    if (displayMode == egaMode || textOnVisibleFrame != 0) return false;
    if (static_cast<uint16_t>(y) > lowestCellTop) return true;  // every cell is dropped

    // 640 pixels; a drawn cell never passes column 639, the spare word only
    // ever receives nothing.
    constexpr int words = 11;
    uint64_t cover[words] = {};
    uint64_t ink[Rows][words] = {};
    int first = words;
    int last = -1;
    for (int i = 0; i < n && text[i] != '\0'; ++i, x = static_cast<int16_t>(x + Advance)) {
        if (static_cast<uint16_t>(x) > 632) continue;
        const uint8_t* glyph = glyphOf(font, static_cast<unsigned char>(text[i]));
        // The cell's 8 pixels over the byte pair at x / 8, as that pair reads
        // in a little-endian word: first byte low.
        const auto pair = [shift = x & 7](uint8_t bits) {
            const auto be = static_cast<uint16_t>((bits << 8) >> shift);
            return static_cast<uint64_t>(static_cast<uint16_t>((be >> 8) | (be << 8)));
        };
        const int byte = x >> 3;
        const int w = byte >> 3;
        const int at = 8 * (byte & 7);
        const bool spills = at == 56;  // the pair's second byte opens the next word
        const uint64_t mask = pair(0xFF);
        cover[w] |= mask << at;
        if (spills) cover[w + 1] |= mask >> 8;
        for (int r = 0; r < Rows; ++r) {
            const uint64_t bits = pair(glyph[r]);
            ink[r][w] = (ink[r][w] & ~(mask << at)) | (bits << at);
            if (spills) ink[r][w + 1] = (ink[r][w + 1] & ~(mask >> 8)) | (bits >> 8);
        }
        first = std::min(first, w);
        last = std::max(last, spills ? w + 1 : w);
    }
    // The spare word lies past column 639, beyond the row (and, on the last
    // row, beyond the buffer): it is never read or written.
    last = std::min(last, words - 2);

    const uint8_t fg = colourTable[textColour & 15];
    const uint8_t bg = colourTable[textBackground & 15];
    // Planes in the order 3, 0, 1, 2: in 8 colours the plane-3 handle is
    // the plane-0 buffer, and plane 0 written last wins.
    static constexpr int order[4] = {3, 0, 1, 2};
    for (int r = 0; r < Rows; ++r) {
        const uint32_t rowOffset = (static_cast<uint32_t>(y) + static_cast<uint32_t>(r)) * bytesPerRow;
        for (const int p : order) {
            const uint64_t fgAll = 0 - uint64_t{(fg >> p) & 1u};
            const uint64_t bgAll = 0 - uint64_t{(bg >> p) & 1u};
            uint8_t* row = planeBuffers[p] + rowOffset;
            for (int w = first; w <= last; ++w) {
                const uint64_t c = cover[w];
                uint64_t word;
                std::memcpy(&word, row + 8 * w, 8);
                word = (word & ~c) | (ink[r][w] & fgAll) | (c & ~ink[r][w] & bgAll);
                std::memcpy(row + 8 * w, &word, 8);
            }
        }
    }
    return true;
}

}  // namespace

void drawChar(int16_t code, int16_t x, int16_t y) { drawCell(glyphOf(largeFont, code), 8, x, y); }

void drawSmallChar(int16_t code, int16_t x, int16_t y) { drawCell(glyphOf(smallFont, code), 6, x, y); }

void drawText(int16_t x, int16_t y, const char* text) {
    if (drawTextOnPlaneBuffers<8, 8>(largeFont, text, INT_MAX, x, y)) return;
    for (; *text != '\0'; ++text, x = static_cast<int16_t>(x + 8)) {
        drawChar(static_cast<unsigned char>(*text), x, y);
    }
}

void drawTextN(int16_t x, int16_t y, const char* text, int16_t n) {
    if (drawTextOnPlaneBuffers<8, 8>(largeFont, text, n, x, y)) return;
    for (int16_t i = 0; i < n && *text != '\0'; ++i, ++text, x = static_cast<int16_t>(x + 8)) {
        drawChar(static_cast<unsigned char>(*text), x, y);
    }
}

void drawSmallText(const char* text, int16_t x, int16_t y) {
    if (drawTextOnPlaneBuffers<6, 6>(smallFont, text, INT_MAX, x, y)) return;
    for (; *text != '\0'; ++text, x = static_cast<int16_t>(x + 6)) {
        drawSmallChar(static_cast<unsigned char>(*text), x, y);
    }
}

void drawSmallTextOver(const char* text, int16_t x, int16_t y) {
    for (; *text != '\0'; ++text, x = static_cast<int16_t>(x + 6)) {
        drawCell(glyphOf(smallFont, static_cast<unsigned char>(*text)), 6, x, y, false);
    }
}

void resetText() { textOnVisibleFrame = 0; }
