// The column of the twenty commands at the top left.
#pragma once
#include <cstdint>

extern uint8_t commandBarMode;    // 0 none, 1 hotkeys, 2 names
extern const char commandHotkeys[20];
extern const char* const commandNames[20];

void drawCommandBar();

void resetCommandBar();
