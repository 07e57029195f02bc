// Text cells: opaque 8-pixel-wide cells of either font, at any pixel
// position, into the frame being drawn or straight onto the visible screen.
#include "display/text.h"

#include "display/video_modes.h"
#include "platform/video.h"

uint8_t textOnVisibleFrame = 0;

namespace {

constexpr int firstCode = 0x20;
constexpr int lastCode = 0x7B;
constexpr uint8_t blankGlyph[8] = {};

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
    if (static_cast<uint16_t>(x) > 632 || static_cast<uint16_t>(y) > 472) return;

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

}  // namespace

void drawChar(int16_t code, int16_t x, int16_t y) { drawCell(glyphOf(largeFont, code), 8, x, y); }

void drawSmallChar(int16_t code, int16_t x, int16_t y) { drawCell(glyphOf(smallFont, code), 6, x, y); }

void drawText(int16_t x, int16_t y, const char* text) {
    for (; *text != '\0'; ++text, x = static_cast<int16_t>(x + 8)) {
        drawChar(static_cast<unsigned char>(*text), x, y);
    }
}

void drawTextN(int16_t x, int16_t y, const char* text, int16_t n) {
    for (int16_t i = 0; i < n && *text != '\0'; ++i, ++text, x = static_cast<int16_t>(x + 8)) {
        drawChar(static_cast<unsigned char>(*text), x, y);
    }
}

void drawSmallText(const char* text, int16_t x, int16_t y) {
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
