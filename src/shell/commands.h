// The key table and the exit confirmation.
#pragma once
#include <cstdint>

extern uint8_t blandColours;

void dispatchCommand(uint16_t key);
void confirmExit();

void resetCommands();
