// The window host: SDL2 shows the displayed page, feeds the keyboard buffer
// and the mouse driver, and sets the pace. SDL appears in this file and in
// the key table only.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <ctime>

#include "platform/host.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"

namespace {

constexpr int logicalWidth = 640;    // every mode is shown at 4:3
constexpr int logicalHeight = 480;
constexpr uint32_t idleWaitMs = 10;
constexpr uint32_t refreshIntervalMs = 33;  // idle refreshes, about 30 a second
constexpr int busyMousePolls = 1000;        // mouse polls in a row before the host sleeps a little

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureWidth = 0, textureHeight = 0;
std::vector<uint32_t> shown;      // the picture last presented
int shownWidth = 0, shownHeight = 0;

bool closeRequested = false;
bool presentPending = false;
bool frameSinceEmptyPoll = true;
int mousePollsInARow = 0;
uint32_t lastRefreshMs = 0;
uint32_t lastPumpMs = 0;
double frameIntervalMs = 0;
double nextFrameSlotMs = 0;
int64_t maxFrames = -1;
bool endPending = false;
int mickeyRemainderY = 0;         // vertical motion not yet counted, in 1/480 of a mickey

double nowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

void upload(const std::vector<uint32_t>& rgb, int width, int height) {
    if (!texture || textureWidth != width || textureHeight != height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth = width;
        textureHeight = height;
    }
    if (texture) SDL_UpdateTexture(texture, nullptr, rgb.data(), width * 4);
}

void presentTexture() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);  // 640x350 and 640x400 stretch to 4:3
    SDL_RenderPresent(renderer);
}

// Everything the visible picture depends on, to notice cheaply that nothing
// changed since the last present.
struct ScreenState {
    std::vector<uint8_t> planes;
    AdapterState adapter;
    MouseDriverState mouse;
    bool pointerVisible;
};
ScreenState lastShownState;
ScreenState currentState;

void captureScreenState(ScreenState& state) {
    uint32_t bytes = static_cast<uint32_t>(displayedHeight()) * bytesPerRow;
    uint32_t base = displayedPageOffset();
    if (adapter.mode != 0x10 && adapter.mode != 0x12) {
        const auto* cells = reinterpret_cast<const uint8_t*>(textScreen);
        state.planes.assign(cells, cells + sizeof textScreen);
    } else {
        state.planes.resize(bytes * 4);
        for (uint32_t p = 0; p < 4; ++p) std::memcpy(&state.planes[p * bytes], videoMemory[p] + base, bytes);
    }
    state.adapter = adapter;
    state.mouse = mouseDriver;
    state.pointerVisible = mousePointerVisible();
}

bool samePointer(const ScreenState& a, const ScreenState& b) {
    if (a.pointerVisible != b.pointerVisible) return false;
    if (!a.pointerVisible) return true;
    const MouseDriverState& m = a.mouse;
    const MouseDriverState& n = b.mouse;
    return m.x == n.x && m.y == n.y && m.hotX == n.hotX && m.hotY == n.hotY && m.displayPage == n.displayPage &&
           std::memcmp(m.screenMask, n.screenMask, sizeof m.screenMask) == 0 &&
           std::memcmp(m.cursorMask, n.cursorMask, sizeof m.cursorMask) == 0;
}

bool sameScreen(const ScreenState& a, const ScreenState& b) {
    return samePointer(a, b) && a.adapter.mode == b.adapter.mode && a.adapter.displayPage == b.adapter.displayPage &&
           std::memcmp(a.adapter.paletteRegisters, b.adapter.paletteRegisters, 16) == 0 &&
           std::memcmp(a.adapter.dac, b.adapter.dac, sizeof a.adapter.dac) == 0 && a.planes == b.planes;
}

void present() {
    renderVisibleScreen(shown, shownWidth, shownHeight);
    upload(shown, shownWidth, shownHeight);
    presentTexture();
    captureScreenState(lastShownState);
    presentPending = false;
    lastRefreshMs = SDL_GetTicks();
}

// While the program only polls, what it draws straight onto the screen (and
// the pointer) still has to reach the window, but only when it changed.
void refreshIfChanged() {
    uint32_t now = SDL_GetTicks();
    if (now - lastRefreshMs < refreshIntervalMs) return;
    lastRefreshMs = now;
    captureScreenState(currentState);
    if (sameScreen(currentState, lastShownState)) return;
    present();
}

uint8_t modifiersOf(uint16_t mod, bool letterOrDigit) {
    uint8_t m = 0;
    if (mod & KMOD_SHIFT) m |= modShift;
    if (mod & KMOD_CTRL) m |= modCtrl;
    // Right Alt is AltGr on many layouts and types characters; it counts as
    // Alt only for the keys that never type.
    if ((mod & KMOD_LALT) || (!letterOrDigit && (mod & KMOD_RALT))) m |= modAlt;
    return m;
}

void updateShiftFlags() {
    SDL_Keymod mod = SDL_GetModState();
    uint8_t flags = 0;
    if (mod & KMOD_RSHIFT) flags |= rightShiftFlag;
    if (mod & KMOD_LSHIFT) flags |= leftShiftFlag;
    if (mod & KMOD_CTRL) flags |= ctrlFlag;
    if (mod & KMOD_ALT) flags |= altFlag;
    keyboardSetShift(flags);
}

// The keypad's navigation keys, when Num Lock is off.
SDL_Keycode keypadAsNavigation(SDL_Keycode key, uint16_t mod) {
    if (key == SDLK_KP_ENTER) return SDLK_RETURN;
    if (mod & KMOD_NUM) return key;
    switch (key) {
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return key;
    }
}

void keyDown(const SDL_KeyboardEvent& event) {
    SDL_Keycode key = keypadAsNavigation(event.keysym.sym, event.keysym.mod);
    const KeyRow* row = keyRowByWindowKey(key);
    if (!row) return;
    bool letterOrDigit = row->name[1] == '\0';
    uint8_t modifiers = modifiersOf(event.keysym.mod, letterOrDigit);
    KeyStroke stroke = keyStrokeFor(*row, modifiers);
    bool typed = stroke.character >= 32 && stroke.character < 127 && !(modifiers & (modCtrl | modAlt));
    if (!isNoKey(stroke) && !typed) keyboardPush(stroke);
}

void textInput(const SDL_TextInputEvent& event) {
    if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) return;  // those came as key presses
    for (const char* c = event.text; *c; ++c) {
        auto byte = static_cast<unsigned char>(*c);
        if (byte >= 32 && byte < 127) keyboardPush(typedCharacter(byte));
    }
}

int16_t screenY(int logicalY) { return static_cast<int16_t>(logicalY * displayedHeight() / logicalHeight); }

void mouseMotion(const SDL_MouseMotionEvent& event) {
    mouseInputMove(static_cast<int16_t>(event.x), screenY(event.y));
    // Default driver ratio: 8 mickeys per 8 pixels across, 16 per 8 pixels down.
    mickeyRemainderY += event.yrel * 2 * displayedHeight();
    int dy = mickeyRemainderY / logicalHeight;
    mickeyRemainderY -= dy * logicalHeight;
    mouseInputMickeys(static_cast<int16_t>(event.xrel), static_cast<int16_t>(dy));
}

void mouseButton(const SDL_MouseButtonEvent& event) {
    mouseInputMove(static_cast<int16_t>(event.x), screenY(event.y));
    if (event.button == SDL_BUTTON_LEFT) mouseInputButton(0, event.state == SDL_PRESSED);
    if (event.button == SDL_BUTTON_RIGHT) mouseInputButton(1, event.state == SDL_PRESSED);
}

void handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closeRequested = true; break;
    case SDL_KEYDOWN:
        updateShiftFlags();
        keyDown(event.key);
        break;
    case SDL_KEYUP: updateShiftFlags(); break;
    case SDL_TEXTINPUT: textInput(event.text); break;
    case SDL_MOUSEMOTION: mouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            presentTexture();
        break;
    default: break;
    }
}

void endIfDue() {
    if (closeRequested || endPending) throw ProgramExit{0};
}

void pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    lastPumpMs = SDL_GetTicks();
    endIfDue();
}

void waitForEvent(uint32_t ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) {
        handle(event);
        pumpEvents();
    }
    endIfDue();
}

void flushPending() {
    if (presentPending) present();
}

void keyboardPoll() {
    mousePollsInARow = 0;
    pumpEvents();
    flushPending();
    if (keyboardHasKey()) return;
    // Polling an empty keyboard twice with nothing drawn in between: the
    // program is idle, so sleep in the event wait instead of spinning.
    if (!frameSinceEmptyPoll) {
        refreshIfChanged();
        waitForEvent(idleWaitMs);
    }
    frameSinceEmptyPoll = false;
}

void mousePoll() {
    if (SDL_GetTicks() != lastPumpMs) pumpEvents();
    flushPending();
    if (++mousePollsInARow >= busyMousePolls) {  // e.g. waiting for a button release
        mousePollsInARow = 0;
        refreshIfChanged();
        waitForEvent(1);
    }
}

void frameShown() {
    endIfDue();
    flushPending();  // the previous frame, if no poll came since
    ++hostFramesShown;
    frameSinceEmptyPoll = true;
    mousePollsInARow = 0;
    if (frameIntervalMs > 0) {
        double now = nowMs();
        if (nextFrameSlotMs < now - frameIntervalMs) nextFrameSlotMs = now;  // after a stall, no catching up
        while (now < nextFrameSlotMs) {
            waitForEvent(static_cast<uint32_t>(std::max(1.0, nextFrameSlotMs - now)));
            now = nowMs();
        }
        nextFrameSlotMs += frameIntervalMs;
    }
    // Shown at the next poll, once the pointer hidden around the page change is back.
    presentPending = true;
    if (maxFrames >= 0 && hostFramesShown >= maxFrames) endPending = true;
}

void pause(uint32_t ms) {
    flushPending();
    double end = nowMs() + ms;
    for (double now = nowMs(); now < end; now = nowMs()) {
        refreshIfChanged();  // console notes written over the screen show during the pause
        waitForEvent(static_cast<uint32_t>(std::clamp(end - now, 1.0, double{refreshIntervalMs})));
    }
    pumpEvents();
}

int32_t clockSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void shiftPoll() { pumpEvents(); }

void closeWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}

// SDL falls back to drivers that show nothing when there is no display;
// they are fine only when asked for by name (tests use "dummy").
bool invisibleDriverByDefault() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return !requested || std::strcmp(requested, driver) != 0;
}

bool openWindow(const PlatformOptions& options) {
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        SDL_SetError("no display");  // and no noise from SDL trying every driver
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (invisibleDriverByDefault()) {
        SDL_SetError("no display");
        SDL_Quit();
        return false;
    }
    int scale = std::max(1, options.scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow("Vicinoscope", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, logicalWidth * scale,
                              logicalHeight * scale, flags);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        closeWindow();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
    SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is drawn instead
    SDL_StartTextInput();
    return true;
}

}  // namespace

int runWindowHost(const PlatformOptions& options, int (*programMain)(), void (*atEnd)()) {
    if (!openWindow(options)) {
        std::fprintf(stderr, "vicinoscope: cannot open a window (%s); use --headless to run without one\n",
                     SDL_GetError());
        return 1;
    }
    host = HostHooks{keyboardPoll, mousePoll, frameShown, pause, clockSeconds, shiftPoll};
    hostFramesShown = 0;
    closeRequested = false;
    presentPending = false;
    frameSinceEmptyPoll = true;
    mousePollsInARow = 0;
    mickeyRemainderY = 0;
    maxFrames = options.maxFrames;
    endPending = maxFrames == 0;
    frameIntervalMs = options.fps > 0 ? 1000.0 / options.fps : 0.0;
    nextFrameSlotMs = nowMs();
    present();

    int code = runProgramCatchingExit(programMain);
    closeRequested = endPending = false;
    code = finishRun(options, code, atEnd);
    closeWindow();
    useHeadlessHooks();
    return code;
}
