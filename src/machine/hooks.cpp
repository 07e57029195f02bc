#include "machine/hooks.h"

// Empty until a host is in place; every run and resetMachine put one there.
HostHooks host;
int64_t hostFramesShown = 0;
uint64_t hostClockUs = 0;

int64_t presentedFrameCount() { return hostFramesShown; }

uint64_t virtualClockMs() { return hostClockUs / 1000; }
