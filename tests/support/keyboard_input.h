// Keys queued as the BIOS holds them: a plain key by its character, an
// extended key (256 + scan code) as character 0 with its scan code.
#pragma once
#include <cstdint>
#include <initializer_list>

void pushKey(uint16_t key);
void typeKeys(std::initializer_list<uint16_t> keys);
