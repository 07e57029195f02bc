// Text cells: opaque 8-pixel-wide cells of either font, at any pixel
// position, into the frame being drawn or straight onto the visible screen.
#include "display/text.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "display/video_modes.h"
#include "platform/video.h"

uint8_t textOnVisibleFrame = 0;

namespace {

constexpr int firstCode = 0x20;
constexpr int lastCode = 0x7B;
constexpr uint8_t blankGlyph[8] = {};

inline uint64_t toBigEndian(uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
    return v;
}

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

void drawCell(const uint8_t* glyph, int rows, int16_t x, int16_t y) {
    // Unsigned compare: negative positions fail too; no partial clipping.
    if (static_cast<uint16_t>(x) > 632 || static_cast<uint16_t>(y) > 472) return;

    const uint8_t fg = colourTable[textColour & 15];
    const uint8_t bg = colourTable[textBackground & 15];
    const int shift = x & 7;
    const bool straddles = shift != 0;
    const uint16_t cellMask = static_cast<uint16_t>(0xFF00u >> shift);
    const uint32_t offset = static_cast<uint32_t>(y) * bytesPerRow + static_cast<uint32_t>(x >> 3);

    if (displayMode != egaMode && textOnVisibleFrame == 0) {
        // Plane buffers, planes in the order 3, 0, 1, 2: in 8 colours the
        // plane-3 handle is the plane-0 buffer, and plane 0 written last wins.
        static constexpr int order[4] = {3, 0, 1, 2};
        for (int r = 0; r < rows; ++r) {
            const uint16_t bits = static_cast<uint16_t>((glyph[r] << 8) >> shift);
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
// pixels as drawCell for every cell, for a fraction of the work.
bool drawTextOnPlaneBuffers(const uint8_t* font, int rows, int advance, const char* text, int n, int16_t x,
                            int16_t y) {
    if (displayMode == egaMode || textOnVisibleFrame != 0) return false;
    if (static_cast<uint16_t>(y) > 472) return true;  // every cell is dropped

    constexpr int words = 10;  // 640 pixels; a drawn cell never passes column 639
    uint64_t cover[words] = {};
    uint64_t ink[8][words] = {};
    int first = words;
    int last = -1;
    for (int i = 0; i < n && text[i] != '\0'; ++i, x = static_cast<int16_t>(x + advance)) {
        if (static_cast<uint16_t>(x) > 632) continue;
        const uint8_t* glyph = glyphOf(font, static_cast<unsigned char>(text[i]));
        // Pixel column c is bit 63 - c % 64 of word c / 64, as in the planes.
        const int w = x >> 6;
        const int off = x & 63;
        const bool splits = off > 56;
        const auto high = [&](uint8_t b) {
            return splits ? uint64_t{b} >> (off - 56) : uint64_t{b} << (56 - off);
        };
        const auto low = [&](uint8_t b) { return uint64_t{b} << (120 - off); };
        const uint64_t maskHigh = high(0xFF);
        const uint64_t maskLow = splits ? low(0xFF) : 0;
        cover[w] |= maskHigh;
        for (int r = 0; r < rows; ++r) ink[r][w] = (ink[r][w] & ~maskHigh) | high(glyph[r]);
        if (splits) {
            cover[w + 1] |= maskLow;
            for (int r = 0; r < rows; ++r) ink[r][w + 1] = (ink[r][w + 1] & ~maskLow) | low(glyph[r]);
        }
        first = std::min(first, w);
        last = std::max(last, splits ? w + 1 : w);
    }

    const uint8_t fg = colourTable[textColour & 15];
    const uint8_t bg = colourTable[textBackground & 15];
    // Planes in the order 3, 0, 1, 2: in 8 colours the plane-3 handle is
    // the plane-0 buffer, and plane 0 written last wins.
    static constexpr int order[4] = {3, 0, 1, 2};
    for (int r = 0; r < rows; ++r) {
        const uint32_t rowOffset = (static_cast<uint32_t>(y) + static_cast<uint32_t>(r)) * bytesPerRow;
        for (const int p : order) {
            const uint64_t fgAll = ((fg >> p) & 1) ? ~uint64_t{0} : 0;
            const uint64_t bgAll = ((bg >> p) & 1) ? ~uint64_t{0} : 0;
            uint8_t* row = planeBuffers[p] + rowOffset;
            for (int w = first; w <= last; ++w) {
                const uint64_t c = cover[w];
                if (c == 0) continue;
                uint64_t word;
                std::memcpy(&word, row + 8 * w, 8);
                word = toBigEndian(word);
                word = (word & ~c) | (ink[r][w] & fgAll) | (c & ~ink[r][w] & bgAll);
                word = toBigEndian(word);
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
    if (drawTextOnPlaneBuffers(largeFont, 8, 8, text, INT_MAX, x, y)) return;
    for (; *text != '\0'; ++text, x = static_cast<int16_t>(x + 8)) {
        drawChar(static_cast<unsigned char>(*text), x, y);
    }
}

void drawTextN(int16_t x, int16_t y, const char* text, int16_t n) {
    if (drawTextOnPlaneBuffers(largeFont, 8, 8, text, n, x, y)) return;
    for (int16_t i = 0; i < n && *text != '\0'; ++i, ++text, x = static_cast<int16_t>(x + 8)) {
        drawChar(static_cast<unsigned char>(*text), x, y);
    }
}

void drawSmallText(const char* text, int16_t x, int16_t y) {
    if (drawTextOnPlaneBuffers(smallFont, 6, 6, text, INT_MAX, x, y)) return;
    for (; *text != '\0'; ++text, x = static_cast<int16_t>(x + 6)) {
        drawSmallChar(static_cast<unsigned char>(*text), x, y);
    }
}

void resetText() { textOnVisibleFrame = 0; }
