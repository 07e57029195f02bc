// The key table and the exit confirmation.
#pragma once
#include <cstdint>

#include "shell/shell_state.h"

void dispatchCommand(uint16_t key);
void confirmExit();

// The key table's size and whether a code has a row in it (the digits are
// handled before the table and have none).
constexpr int commandKeyCount = 82;
bool isCommandKey(uint16_t key);

