// The start-up steps a run makes before its main loop, for tests and
// benchmarks that need the program's memory and graphics without the host.
#pragma once

// Working arrays allocated, the plane buffers cleared and VGA entered, as a
// VGA start-up leaves them.
void enterVgaWithWorkingArrays();

// A clean machine and program state, then the start-up of a 386 in VGA
// (the integer projection path, every star drawn).
void startOn386Vga();
