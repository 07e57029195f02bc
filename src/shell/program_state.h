// Returning every subsystem to its initial state, so a run (or a test)
// starts clean.
#pragma once

void resetProgramState();
