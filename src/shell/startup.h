// Start-up facts, the memory budget and the program's entry.
#pragma once
#include <cstdint>

extern uint16_t cpuIs386;
extern uint16_t coprocessorPresent;
extern uint16_t drawnStarCount;   // 7780, or 3003 below the 386

bool processorIs386();            // the flags-register test
void allocateWorkingArrays();
void reportMemoryShortage(int code);
int programMain();                // start-up, main loop, shutdown

void resetStartup();
