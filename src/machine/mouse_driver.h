// The emulated interrupt-33h mouse driver. The program calls the int33*
// functions; hosts feed it with the mouseInput* functions.
#pragma once
#include <cstdint>

uint16_t int33Reset();                       // 0000h: FFFFh when a mouse is present, else 0
void int33ShowPointer();                     // 0001h
void int33HidePointer();                     // 0002h
void int33GetState(int16_t& x, int16_t& y, uint16_t& buttons);  // 0003h
void int33SetPosition(int16_t x, int16_t y); // 0004h
uint16_t int33PressCount(uint16_t button);   // 0005h
uint16_t int33ReleaseCount(uint16_t button); // 0006h
void int33SetGraphicsPointer(int16_t hotX, int16_t hotY, const uint16_t masks[32]);  // 0009h
void int33ReadMotion(int16_t& mx, int16_t& my);  // 000Bh
void int33SetDisplayPage(uint16_t page);     // 001Dh

struct MouseDriverState {
    bool installed = false;
    int16_t x = 0, y = 0;
    int16_t maxX = 639, maxY = 199;
    uint16_t buttons = 0;               // bit 0 left, bit 1 right
    uint16_t presses[2] = {};
    uint16_t releases[2] = {};
    int16_t mickeysX = 0, mickeysY = 0;
    int16_t showCounter = -1;           // the pointer is visible while 0
    int16_t hotX = 0, hotY = 0;
    uint16_t screenMask[16] = {};
    uint16_t cursorMask[16] = {};
    uint16_t displayPage = 0;
    uint32_t releaseReads[2] = {};      // how often the program asked for releases (for scripted double clicks)
    int16_t mickeyRemainderY = 0;       // pointer motion owed from vertical mickeys
    uint32_t inputTaken = 0;            // reads that returned presses, releases or motion (for idle runs)
};
extern MouseDriverState mouseDriver;

bool mousePointerVisible();
// Host side: what the user does with the mouse.
void mouseInputMove(int16_t x, int16_t y);
void mouseInputMickeys(int16_t dx, int16_t dy);  // motion counters only
// A relative motion as the driver sees it: counters, and the pointer moved at
// the default ratio (8 mickeys per 8 pixels across, 16 per 8 pixels down).
void mouseInputMotion(int16_t dx, int16_t dy);
void mouseInputButton(uint16_t button, bool down);
// Draws the pointer onto a rendered picture (never into video memory).
// At colour-index level, as the driver would on the adapter: under each
// pointer pixel index := (index AND screen) XOR cursor, in all four planes.
void drawMousePointer(uint32_t* rgb, int width, int height);

// Power-on state (no reset issued yet: hidden, no shape).
void resetMouseDriver();
