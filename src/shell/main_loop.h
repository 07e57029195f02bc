// The main loop, the frame step and the presentation of a finished frame.
#pragma once
#include <cstdint>

extern uint16_t redrawWanted;
extern uint16_t motionHappened;
extern uint16_t mouseCommand;
extern uint16_t frameActivity;
extern uint16_t quitRequested;
extern uint8_t mouseAlreadyHidden;
extern uint8_t recentreMouseAtFlip;

uint16_t frameStep();
void presentFrame();
void runMainLoop();
uint16_t readCommandKey();        // one key as a 16-bit code (256 + scan code for extended keys)

void resetMainLoop();
