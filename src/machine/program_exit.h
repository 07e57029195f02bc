// How a program run ends early.
#pragma once

// Thrown by exitProgram and by a headless run that has finished its script;
// caught by the host running the program. Program code never catches it.
struct ProgramExit { int code; };
