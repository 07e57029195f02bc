#include "machine/services.h"

#include <cstdio>
#include <cstdlib>

#include "machine/hooks.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/video.h"

namespace {

struct Block { void* memory; size_t bytes; };
constexpr int blockSlots = 64;
Block blocks[blockSlots];
size_t bytesInUse = 0;

std::string transcript;
std::string argument;
bool hasArgument = false;

}  // namespace

bool keyAvailable() {
    if (pendingScanCode >= 0) return true;
    host.keyboardPoll();
    return keyboardHasKey();
}

uint8_t readKey() {
    if (pendingScanCode >= 0) {
        auto scan = static_cast<uint8_t>(pendingScanCode);
        pendingScanCode = -1;
        return scan;
    }
    while (!keyboardHasKey()) host.keyboardPoll();
    KeyStroke key = keyboardPop();
    if (key.character == 0 || key.character == 0xE0) {  // extended key: its scan code comes next
        pendingScanCode = key.scan;
        return 0;
    }
    return key.character;
}

uint8_t shiftState() {
    host.shiftPoll();
    return keyboardShift();
}

void pauseMs(uint32_t ms) { host.pause(ms); }

int32_t clockSeconds() { return host.clockSeconds(); }

uint32_t clockMs() { return host.clockMs(); }

void consoleLine(const char* text) {
    biosWriteLine(text);
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    transcript += text;
    transcript += '\n';
}

void exitProgram(int code) { throw ProgramExit{code}; }

void* allocateBlock(size_t bytes) {
    if (bytes > largestBlock) return nullptr;
    if (bytesInUse + bytes > size_t{machine.memoryKb} * 1024) return nullptr;
    for (Block& slot : blocks) {
        if (slot.memory) continue;
        slot.memory = std::calloc(bytes ? bytes : 1, 1);
        if (!slot.memory) return nullptr;
        slot.bytes = bytes;
        bytesInUse += bytes;
        return slot.memory;
    }
    return nullptr;  // the arena's block list is full
}

void releaseBlock(void* block) {
    if (!block) return;
    for (Block& slot : blocks) {
        if (slot.memory != block) continue;
        std::free(slot.memory);
        bytesInUse -= slot.bytes;
        slot = Block{};
        return;
    }
}

size_t blockBytesInUse() { return bytesInUse; }

uint16_t coprocessorReport() {
    if (!machine.coprocessor) return 0;
    switch (machine.cpu) {  // the runtime names the chip: 8087, 80287, 80387
    case CpuClass::i8086: return 1;
    case CpuClass::i286: return 2;
    case CpuClass::i386: break;
    }
    return 3;
}

const char* firstArgument() { return hasArgument ? argument.c_str() : nullptr; }

void setFirstArgument(const char* text) {
    hasArgument = text != nullptr;
    argument = text ? text : "";
}

const std::string& consoleTranscript() { return transcript; }

void resetServices() {
    for (Block& slot : blocks) {
        std::free(slot.memory);
        slot = Block{};
    }
    bytesInUse = 0;
    transcript.clear();
    setFirstArgument(nullptr);
}
