#include "machine/video.h"

#include <array>
#include <cstring>

#include "machine/bios_font.h"
#include "machine/hooks.h"
#include "machine/machine.h"

uint8_t videoMemory[4][videoPlaneBytes];
TextCell textScreen[textRows][textColumns];
AdapterState adapter;

namespace {

// Attribute-controller defaults the BIOS loads with every 16-colour mode.
constexpr uint8_t defaultPaletteRegisters[16] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

constexpr uint8_t teletypeColour = 7;
constexpr uint8_t blankAttribute = 0x07;  // light grey on black

// Nibble k of spread[b] is pixel k (k = 0 leftmost) of the plane byte b, as
// 0 or 1: four lookups, three shifts and three ORs give eight colour indices.
constexpr std::array<uint32_t, 256> makeSpread() {
    std::array<uint32_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        uint32_t v = 0;
        for (unsigned k = 0; k < 8; ++k)
            if (b & (0x80u >> k)) v |= 1u << (4 * k);
        table[b] = v;
    }
    return table;
}
constexpr auto spread = makeSpread();

// Two neighbouring pixels at once: entry (left | right << 4) holds both colours.
struct PixelPair { uint32_t left, right; };

uint8_t sixBitsToEight(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

bool graphicsMode() { return adapter.mode == 0x10 || adapter.mode == 0x12; }

int pictureRows() {
    if (adapter.mode == 0x12) return 480;
    if (adapter.mode == 0x10) return 350;
    return 400;
}

// Character cell height of teletype output in the graphics modes.
int cellHeight() { return adapter.mode == 0x12 ? 16 : 14; }
int textRowsOnScreen() { return graphicsMode() ? pictureRows() / cellHeight() : textRows; }

void loadDefaultPalette() {
    std::memcpy(adapter.paletteRegisters, defaultPaletteRegisters, 16);
    adapter.overscan = 0;
    std::memset(adapter.dac, 0, sizeof adapter.dac);
    // The first 64 DAC entries hold the 64 EGA colours, so the defaults look alike.
    for (int i = 0; i < 64; ++i) {
        uint32_t rgb = egaPaletteToRgb(static_cast<uint8_t>(i));
        adapter.dac[i][0] = static_cast<uint8_t>(((rgb >> 16) & 0xFF) >> 2);
        adapter.dac[i][1] = static_cast<uint8_t>(((rgb >> 8) & 0xFF) >> 2);
        adapter.dac[i][2] = static_cast<uint8_t>((rgb & 0xFF) >> 2);
    }
}

void clearTextScreen() {
    for (auto& row : textScreen)
        for (auto& cell : row) cell = {' ', blankAttribute};
}

// Glyph row shown on pixel row r of a character cell.
int glyphRowForCell(int r) {
    if (cellHeight() == 16 || !graphicsMode()) return r / 2;
    // 14 rows: the first and last glyph rows once, the six between doubled.
    if (r == 0) return 0;
    if (r == 13) return 7;
    return 1 + (r - 1) / 2;
}

void drawGlyphOnDisplayedPage(uint8_t c, int column, int row) {
    const uint8_t* glyph = biosGlyph(c);
    uint32_t base = displayedPageOffset();
    int h = cellHeight();
    for (int r = 0; r < h; ++r) {
        uint8_t bits = glyph[glyphRowForCell(r)];
        uint32_t offset = base + static_cast<uint32_t>((row * h + r) * bytesPerRow + column);
        for (int p = 0; p < 4; ++p)
            videoMemory[p][offset] = (teletypeColour >> p) & 1 ? bits : 0;
    }
}

void scrollUp() {
    if (graphicsMode()) {
        uint32_t base = displayedPageOffset();
        uint32_t rowBytes = static_cast<uint32_t>(cellHeight()) * bytesPerRow;
        uint32_t keep = static_cast<uint32_t>(textRowsOnScreen() - 1) * rowBytes;
        for (auto& plane : videoMemory) {
            std::memmove(plane + base, plane + base + rowBytes, keep);
            std::memset(plane + base + keep, 0, rowBytes);
        }
    } else {
        std::memmove(textScreen[0], textScreen[1], sizeof(TextCell) * textColumns * (textRows - 1));
        for (auto& cell : textScreen[textRows - 1]) cell = {' ', blankAttribute};
    }
}

void newLine() {
    if (adapter.cursorRow + 1 < textRowsOnScreen()) ++adapter.cursorRow;
    else scrollUp();
}

void teletype(uint8_t c) {
    switch (c) {
    case '\r': adapter.cursorColumn = 0; return;
    case '\n': newLine(); return;
    case '\a': return;
    case '\b':
        if (adapter.cursorColumn > 0) --adapter.cursorColumn;
        return;
    default: break;
    }
    if (graphicsMode()) drawGlyphOnDisplayedPage(c, adapter.cursorColumn, adapter.cursorRow);
    else textScreen[adapter.cursorRow][adapter.cursorColumn].character = c;  // keeps the attribute
    if (++adapter.cursorColumn == textColumns) {
        adapter.cursorColumn = 0;
        newLine();
    }
}

void buildPalette(uint32_t palette[16]) {
    for (uint8_t i = 0; i < 16; ++i) palette[i] = displayedColour(i);
}

void renderText(uint32_t* rgb) {
    uint32_t palette[16];
    buildPalette(palette);
    for (int row = 0; row < textRows; ++row) {
        for (int column = 0; column < textColumns; ++column) {
            const TextCell& cell = textScreen[row][column];
            const uint8_t* glyph = biosGlyph(cell.character);
            uint32_t fg = palette[cell.attribute & 0x0F];
            uint32_t bg = palette[(cell.attribute >> 4) & 0x07];  // bit 7 blinks
            for (int r = 0; r < 16; ++r) {
                uint8_t bits = glyph[r / 2];
                uint32_t* out = rgb + (row * 16 + r) * 640 + column * 8;
                for (int k = 0; k < 8; ++k) out[k] = (bits & (0x80 >> k)) ? fg : bg;
            }
        }
    }
}

}  // namespace

uint32_t egaPaletteToRgb(uint8_t value) {
    auto level = [value](int high, int low) -> uint32_t {
        return ((value >> high) & 1u) * 0xAAu + ((value >> low) & 1u) * 0x55u;
    };
    return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

uint32_t displayedColour(uint8_t index) {
    uint8_t value = adapter.paletteRegisters[index & 0x0F] & 0x3F;
    if (machine.adapter != AdapterKind::vga) return egaPaletteToRgb(value);
    const uint8_t* d = adapter.dac[value];
    return (uint32_t{sixBitsToEight(d[0] & 0x3F)} << 16) | (uint32_t{sixBitsToEight(d[1] & 0x3F)} << 8) |
           sixBitsToEight(d[2] & 0x3F);
}

uint32_t displayedPageOffset() {
    return (adapter.mode == 0x10 && adapter.displayPage == 1) ? egaPage1Offset : 0;
}

uint8_t displayedPixel(int x, int y) {
    uint32_t offset = displayedPageOffset() + static_cast<uint32_t>(y) * bytesPerRow + static_cast<uint32_t>(x >> 3);
    unsigned bit = 7u - static_cast<unsigned>(x & 7);
    uint8_t index = 0;
    for (int p = 0; p < 4; ++p) index = static_cast<uint8_t>(index | (((videoMemory[p][offset] >> bit) & 1u) << p));
    return index;
}

void biosSetVideoMode(uint8_t mode) {
    bool supported = mode == 0x03 || (mode == 0x10 && machine.adapter != AdapterKind::none) ||
                     (mode == 0x12 && machine.adapter == AdapterKind::vga);
    if (!supported) return;
    adapter.mode = mode;
    adapter.displayPage = 0;
    adapter.cursorRow = 0;
    adapter.cursorColumn = 0;
    std::memset(videoMemory, 0, sizeof videoMemory);
    clearTextScreen();
    loadDefaultPalette();
    ++adapter.changes;
}

void biosSelectDisplayPage(uint8_t page) {
    if (adapter.mode != 0x10 || page > 1) return;  // only the EGA mode has two pages here
    adapter.displayPage = page;
    ++adapter.changes;
}

void biosSetPaletteRegister(uint8_t reg, uint8_t value) {
    if (machine.adapter == AdapterKind::none) return;
    if (reg < 16) adapter.paletteRegisters[reg] = value & 0x3F;
    else if (reg == 0x11) adapter.overscan = value;
    else return;
    ++adapter.changes;
}

void biosSetAllPaletteRegisters(const uint8_t table[17]) {
    if (machine.adapter == AdapterKind::none) return;
    for (int i = 0; i < 16; ++i) adapter.paletteRegisters[i] = table[i] & 0x3F;
    adapter.overscan = table[16];
    ++adapter.changes;
}

void biosSetDacBlock(uint16_t first, uint16_t count, const uint8_t* rgb) {
    if (machine.adapter != AdapterKind::vga) return;  // the EGA has no DAC
    for (uint32_t i = 0; i < count && first + i < 256; ++i)
        for (int c = 0; c < 3; ++c) adapter.dac[first + i][c] = rgb[i * 3 + c] & 0x3F;
    ++adapter.changes;
}

uint8_t biosReadDisplayCombination(uint8_t& activeDisplay) {
    if (machine.adapter != AdapterKind::vga) return 0x00;  // function not supported
    activeDisplay = 0x08;  // VGA with analogue colour display
    return 0x1A;
}

uint8_t biosEgaInformation() {
    return machine.adapter == AdapterKind::none ? 0x10 : 0x03;  // 0x03: 256 KB installed
}

void biosWriteLine(const char* text) {
    for (const char* c = text; *c; ++c) teletype(static_cast<uint8_t>(*c));
    teletype('\r');
    teletype('\n');
}

int displayedWidth() { return 640; }
int displayedHeight() { return pictureRows(); }

void renderDisplayedPage(uint32_t* rgb) {
    if (!graphicsMode()) {
        renderText(rgb);
        return;
    }
    uint32_t palette[16];
    buildPalette(palette);
    PixelPair pairs[256];
    for (unsigned i = 0; i < 256; ++i) pairs[i] = {palette[i & 0x0F], palette[i >> 4]};
    uint32_t base = displayedPageOffset();
    const uint8_t* p0 = videoMemory[0] + base;
    const uint8_t* p1 = videoMemory[1] + base;
    const uint8_t* p2 = videoMemory[2] + base;
    const uint8_t* p3 = videoMemory[3] + base;
    const uint32_t bytes = static_cast<uint32_t>(pictureRows()) * bytesPerRow;
    uint32_t* out = rgb;
    for (uint32_t i = 0; i < bytes; ++i, out += 8) {
        if ((p0[i] | p1[i] | p2[i] | p3[i]) == 0) {  // eight pixels of colour 0, the night sky
            for (int k = 0; k < 8; k += 2) std::memcpy(out + k, &pairs[0], 8);
            continue;
        }
        uint32_t v = spread[p0[i]] | (spread[p1[i]] << 1) | (spread[p2[i]] << 2) | (spread[p3[i]] << 3);
        std::memcpy(out, &pairs[v & 0xFF], 8);
        std::memcpy(out + 2, &pairs[(v >> 8) & 0xFF], 8);
        std::memcpy(out + 4, &pairs[(v >> 16) & 0xFF], 8);
        std::memcpy(out + 6, &pairs[v >> 24], 8);
    }
}

void videoFrameShown() { host.frameShown(); }

void resetVideo() {
    adapter = AdapterState{};
    std::memset(videoMemory, 0, sizeof videoMemory);
    clearTextScreen();
    loadDefaultPalette();
}
