// Runs a test body on the headless machine after the start-up a real run
// makes (processor checks, working arrays, graphics, motion profile, mouse,
// star directions), without the main loop: for code that waits for frames,
// reads the clock or the mouse, and so must run inside the host.
#pragma once

// Starts from a clean machine and program state. The test fails when the
// run ends before `body` returns or with a non-zero code.
void onMachine(void (*body)());
