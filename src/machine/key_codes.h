// The program's 16-bit key codes: a plain key is its character code, an
// extended key 256 plus its BIOS scan code. Mouse commands use the same codes.
#pragma once
#include <cstdint>

constexpr uint16_t extendedKeyBase = 256;

constexpr uint16_t keyBackspace = 8;
constexpr uint16_t keyTab = 9;
constexpr uint16_t keyEnter = 13;
constexpr uint16_t keyEsc = 27;
constexpr uint16_t keySpace = 32;
constexpr uint16_t keyShiftTab = 271;
constexpr uint16_t keyF1 = 315;
constexpr uint16_t keyHome = 327;
constexpr uint16_t keyUp = 328;
constexpr uint16_t keyPgUp = 329;
constexpr uint16_t keyLeft = 331;
constexpr uint16_t keyRight = 333;
constexpr uint16_t keyEnd = 335;
constexpr uint16_t keyDown = 336;
constexpr uint16_t keyPgDn = 337;
constexpr uint16_t keyIns = 338;
constexpr uint16_t keyCtrlLeft = 371;
constexpr uint16_t keyCtrlRight = 372;
constexpr uint16_t keyCtrlUp = 397;
constexpr uint16_t keyCtrlDown = 401;
constexpr uint16_t keyAltUp = 408;
constexpr uint16_t keyAltLeft = 411;
constexpr uint16_t keyAltRight = 413;
constexpr uint16_t keyAltDown = 416;
