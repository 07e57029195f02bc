#include "support/keyboard_input.h"

#include "machine/keyboard.h"

void pushKey(uint16_t key) {
    if (key >= 256) {
        keyboardPush({static_cast<uint8_t>(key - 256), 0});
    } else {
        keyboardPush({0, static_cast<uint8_t>(key)});
    }
}

void typeKeys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) pushKey(key);
}
