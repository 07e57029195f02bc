// The emulated EGA/VGA adapter: four 64 KB bit planes, the video BIOS calls
// the program makes, and the palette state the hosts turn into pixels.
#pragma once
#include <cstdint>

constexpr uint32_t videoPlaneBytes = 65536;
constexpr uint32_t bytesPerRow = 80;
constexpr uint16_t egaPage1Offset = 0x8000;  // segment A800h within each plane

// Plane p of video memory; the program reads and writes these bytes directly.
extern uint8_t videoMemory[4][videoPlaneBytes];

// 80 x 25 text screen of mode 03h: character and attribute per cell.
struct TextCell { uint8_t character; uint8_t attribute; };
constexpr int textColumns = 80;
constexpr int textRows = 25;
extern TextCell textScreen[textRows][textColumns];

struct AdapterState {
    uint8_t mode = 0x03;            // 03h text, 10h EGA, 12h VGA
    uint8_t displayPage = 0;        // EGA page on the screen
    uint8_t paletteRegisters[16] = {};
    uint8_t overscan = 0;
    uint8_t dac[256][3] = {};       // 6-bit red, green, blue
    uint8_t cursorRow = 0;          // teletype cursor, in character cells (text or graphics)
    uint8_t cursorColumn = 0;
    uint32_t changes = 0;           // bumped by every BIOS call that changes the picture's colours or mode
};
extern AdapterState adapter;

// int 10h
void biosSetVideoMode(uint8_t mode);                       // AH=00h
void biosSelectDisplayPage(uint8_t page);                  // AH=05h
void biosSetPaletteRegister(uint8_t reg, uint8_t value);   // AX=1000h
void biosSetAllPaletteRegisters(const uint8_t table[17]);  // AX=1002h
void biosSetDacBlock(uint16_t first, uint16_t count, const uint8_t* rgb);  // AX=1012h
// AX=1A00h: returns AL and fills BL with the active display code.
uint8_t biosReadDisplayCombination(uint8_t& activeDisplay);
// AH=12h BL=10h: returns BL (10h unchanged when there is no EGA).
uint8_t biosEgaInformation();
// Teletype output of one line at the cursor, in text or graphics modes.
void biosWriteLine(const char* text);

// Picture size of the current mode in pixels (text mode: 640 x 400).
int displayedWidth();
int displayedHeight();
// The displayed picture as 0x00RRGGBB pixels, displayedWidth() per row.
void renderDisplayedPage(uint32_t* rgb);

// Colour index (0..15) of the displayed pixel at (x, y) in a graphics mode.
uint8_t displayedPixel(int x, int y);
// 0x00RRGGBB of colour index 0..15 as the adapter shows it now: through the
// palette registers to the DAC on VGA, palette registers as rgbRGB on EGA.
uint32_t displayedColour(uint8_t index);
// An EGA 6-bit palette value (rgbRGB: bits 2,1,0 = red, green, blue at two
// thirds, bits 5,4,3 the same at one third) as 0x00RRGGBB.
uint32_t egaPaletteToRgb(uint8_t value);
// Offset of the displayed page within each plane (EGA page 1: 8000h).
uint32_t displayedPageOffset();

// Tells the host that a complete frame is now on the screen; the host paces
// and presents here.
void videoFrameShown();

// Power-on state: text mode 03h, cleared memory, default palettes.
void resetVideo();
