// The seam between the services the program calls and the host that runs
// it: the machine calls the host only through this table, which the host in
// place fills in.
#pragma once
#include <cstdint>

struct HostHooks {
    void (*keyboardPoll)();        // the program looks at the keyboard
    void (*mousePoll)();           // the program asks the mouse driver for input
    void (*frameShown)();          // a complete frame is on the screen
    void (*pause)(uint32_t ms);
    int32_t (*clockSeconds)();
    void (*shiftPoll)();           // before the shift flags are read
    uint32_t (*clockMs)();         // a millisecond count; only differences are used
    void (*pointerSet)();          // the program has placed the pointer (mouseDriver.x, .y)
};
extern HostHooks host;

extern int64_t hostFramesShown;    // frames presented since the run began
extern uint64_t hostClockUs;       // headless virtual clock, microseconds

// Frames presented since the run began (videoFrameShown calls).
int64_t presentedFrameCount();
// Headless only: milliseconds of virtual time since the run began.
uint64_t virtualClockMs();
