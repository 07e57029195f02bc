// The window host: SDL2 shows the displayed page, feeds the keyboard buffer
// and the mouse driver, and sets the pace. SDL appears in this file and in
// the key table only.
//
// Host keys are taken here, before the keyboard buffer, and never reach the
// program: Alt-Enter and F11 switch fullscreen, F12 saves a screenshot, '?'
// and Ctrl-F1 show the key reference over the picture.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "hosts/host.h"
#include "hosts/key_reference_overlay.h"
#include "hosts/key_table.h"
#include "hosts/window_layout.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "machine/video.h"

namespace {

constexpr int logicalWidth = windowPictureWidth;  // every mode is shown at 4:3
constexpr int logicalHeight = windowPictureHeight;
constexpr uint32_t longestIdleWaitMs = 250;  // an idle program still notices its clock now and then
constexpr uint32_t refreshIntervalMs = 33;   // changes drawn between frames, about 30 a second
constexpr uint32_t clockWatchWaitMs = 10;    // a program watching the clock sleeps no longer than this
constexpr uint32_t titleNoteMs = 4000;
constexpr uint32_t warpEchoMs = 250;         // how long the motion caused by moving the pointer may take
constexpr int busyMousePolls = 1000;         // mouse polls in a row before the host sleeps a little
const char* const windowTitle = "Vicinoscope";
const char* const openingTitle = "Vicinoscope - type o then k to skip";
constexpr int64_t openingHintFrames = 5;  // frames drawn with the pointer never shown: the opening flight

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
SDL_Texture* helpTexture = nullptr;
int textureWidth = 0, textureHeight = 0;
std::vector<uint32_t> shown;      // the picture at its own size, when not drawn straight into the texture
int shownWidth = 0, shownHeight = 0;

// Without a real graphics processor (a software OpenGL, as under Xvfb),
// scaling through the renderer costs far more than copying rows into the
// window's own pixels, so the host does that instead.
bool useSurface = false;
std::vector<uint32_t> helpPixels;  // the key reference, 640x480 with alpha
std::vector<uint32_t> composed;    // picture and key reference together, 640x480
std::vector<ScaleTap> columnTaps, rowTaps;  // sharp-bilinear taps for the current sizes
int columnTapsFrom = 0, columnTapsTo = -1, rowTapsFrom = 0, rowTapsTo = -1;
std::vector<uint32_t> mixedRows[2];  // picture rows filtered across to the window's width
int mixedRowSource[2] = {-1, -1};
SDL_Texture* enlarged = nullptr;     // the picture enlarged by whole factors, filtered linearly onto the window
int enlargedWidth = 0, enlargedHeight = 0;
std::string scaleNote;               // why the window is smaller than --scale asked, for the title
std::vector<uint32_t> converted;   // the window's pixels when its format is not 0x00RRGGBB
// Where the picture lies in mouse-event coordinates: the renderer reports
// them already at 640x480; the window surface in window pixels.
int viewX = 0, viewY = 0, viewW = windowPictureWidth, viewH = windowPictureHeight;
int mickeyRemainderX = 0;         // horizontal motion not yet counted
int lastEventX = 0, lastEventY = 0;    // the system pointer's last position, in event coordinates
int lastEventDx = 0, lastEventDy = 0;  // and its last motion

bool closeRequested = false;
bool presentPending = false;
bool frameSinceEmptyPoll = true;
bool changeSuspected = false;     // input arrived since the screen was last compared
bool inputSincePoll = false;      // input arrived since the program last looked at the keyboard
bool clockWatched = false;        // the program read the clock since it last looked at the keyboard
int mousePollsInARow = 0;
uint32_t lastRefreshMs = 0;
uint32_t lastPumpMs = 0;
double frameIntervalMs = 0;
double nextFrameSlotMs = 0;
int64_t maxFrames = -1;
bool endPending = false;
int mickeyRemainderY = 0;         // vertical motion not yet counted

bool fullscreen = false;
bool helpShown = false;
bool swallowText = false;         // the key that closed the help screen types nothing
uint32_t titleRestoreMs = 0;      // 0: the title is the plain one
bool pointerEverShown = false;
bool openingHint = false;         // the title tells how to skip the opening flight
bool warpEchoPending = false;     // the system pointer was moved for the program
bool pointerHeldOutside = false;  // the system pointer is out of the window; the program's waits at an edge
uint32_t warpedAtMs = 0;

double nowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Everything the visible picture depends on, to notice cheaply that nothing
// changed since the last present.
struct ScreenState {
    std::vector<uint8_t> planes;
    AdapterState adapter;
    MouseDriverState mouse;
    bool pointerVisible = false;
};
ScreenState lastShownState;

bool textMode() { return adapter.mode != 0x10 && adapter.mode != 0x12; }

void captureScreenState(ScreenState& state) {
    const uint32_t bytes = static_cast<uint32_t>(displayedHeight()) * bytesPerRow;
    const uint32_t base = displayedPageOffset();
    if (textMode()) {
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

bool samePointer(const ScreenState& a) {
    if (a.pointerVisible != mousePointerVisible()) return false;
    if (!a.pointerVisible) return true;
    const MouseDriverState& m = a.mouse;
    const MouseDriverState& n = mouseDriver;
    return m.x == n.x && m.y == n.y && m.hotX == n.hotX && m.hotY == n.hotY && m.displayPage == n.displayPage &&
           std::memcmp(m.screenMask, n.screenMask, sizeof m.screenMask) == 0 &&
           std::memcmp(m.cursorMask, n.cursorMask, sizeof m.cursorMask) == 0;
}

// Compares the live screen with what was presented, without copying it.
bool screenUnchanged() {
    const ScreenState& a = lastShownState;
    if (!samePointer(a) || a.adapter.mode != adapter.mode || a.adapter.displayPage != adapter.displayPage ||
        std::memcmp(a.adapter.paletteRegisters, adapter.paletteRegisters, 16) != 0 ||
        std::memcmp(a.adapter.dac, adapter.dac, sizeof adapter.dac) != 0)
        return false;
    if (textMode())
        return a.planes.size() == sizeof textScreen && std::memcmp(a.planes.data(), textScreen, sizeof textScreen) == 0;
    const uint32_t bytes = static_cast<uint32_t>(displayedHeight()) * bytesPerRow;
    if (a.planes.size() != bytes * 4) return false;
    const uint32_t base = displayedPageOffset();
    for (uint32_t p = 0; p < 4; ++p)
        if (std::memcmp(&a.planes[p * bytes], videoMemory[p] + base, bytes) != 0) return false;
    return true;
}

// Two 0x00RRGGBB pixels mixed, `weight` (out of 256) of the second.
uint32_t mixPixels(uint32_t a, uint32_t b, int weight) {
    const auto w = static_cast<uint32_t>(weight), v = 256u - w;
    const uint32_t redBlue = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return redBlue | green;
}

// The last rendered picture scaled into the window's pixels, letterboxed at
// 4:3, sharp-bilinear: even strokes at any size.
void presentSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || shown.empty()) return;
    const int w = surface->w, h = surface->h;
    // The largest 4:3 area that fits, centred.
    viewW = std::min(w, h * logicalWidth / logicalHeight);
    viewH = viewW * logicalHeight / logicalWidth;
    viewX = (w - viewW) / 2;
    viewY = (h - viewH) / 2;
    const uint32_t* source = shown.data();
    int sourceHeight = shownHeight;
    if (helpShown && !helpPixels.empty()) {
        int cw = 0, ch = 0;
        aspectCorrectPicture(shown, shownWidth, shownHeight, composed, cw, ch);
        for (size_t i = 0; i < composed.size() && i < helpPixels.size(); ++i) {
            const uint32_t over = helpPixels[i], alpha = over >> 24, under = composed[i];
            uint32_t mixed = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
                mixed |= ((a * alpha + b * (255 - alpha)) / 255) << shift;
            }
            composed[i] = mixed;
        }
        source = composed.data();
        sourceHeight = ch;
    }
    if (columnTapsFrom != shownWidth || columnTapsTo != viewW) {
        sharpBilinearTaps(shownWidth, viewW, columnTaps);
        columnTapsFrom = shownWidth;
        columnTapsTo = viewW;
        mixedRowSource[0] = mixedRowSource[1] = -1;
    }
    if (rowTapsFrom != sourceHeight || rowTapsTo != viewH) {
        sharpBilinearTaps(sourceHeight, viewH, rowTaps);
        rowTapsFrom = sourceHeight;
        rowTapsTo = viewH;
    }
    mixedRowSource[0] = mixedRowSource[1] = -1;  // the picture changed
    // Rows are written as 0x00RRGGBB; a window of another pixel format gets
    // them through a buffer converted at the end.
    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000u &&
                        surface->format->Gmask == 0xFF00u && surface->format->Bmask == 0xFFu;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (!direct) converted.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    auto* base = direct ? static_cast<uint8_t*>(surface->pixels) : reinterpret_cast<uint8_t*>(converted.data());
    const int pitch = direct ? surface->pitch : w * 4;
    const SDL_Rect bars[4] = {{0, 0, w, viewY}, {0, viewY + viewH, w, h - viewY - viewH},
                              {0, viewY, viewX, viewH}, {viewX + viewW, viewY, w - viewX - viewW, viewH}};
    for (const SDL_Rect& bar : bars)
        for (int y = bar.y; y < bar.y + bar.h; ++y)
            std::memset(base + y * pitch + bar.x * 4, 0, static_cast<size_t>(std::max(0, bar.w)) * 4);
    // One picture row filtered across, kept while the next window rows use it.
    auto mixedRow = [&](int sourceRow, int keep) -> const uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (mixedRowSource[i] == sourceRow) return mixedRows[i].data();
        const int slot = mixedRowSource[0] == keep ? 1 : 0;
        std::vector<uint32_t>& out = mixedRows[slot];
        out.resize(static_cast<size_t>(viewW));
        const uint32_t* in = source + static_cast<size_t>(sourceRow) * static_cast<size_t>(shownWidth);
        for (int x = 0; x < viewW; ++x) {
            const ScaleTap& t = columnTaps[static_cast<size_t>(x)];
            out[static_cast<size_t>(x)] = t.first == t.second ? in[t.first] : mixPixels(in[t.first], in[t.second], t.weight);
        }
        mixedRowSource[slot] = sourceRow;
        return out.data();
    };
    const ScaleTap* previous = nullptr;
    for (int y = 0; y < viewH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + (viewY + y) * pitch) + viewX;
        const ScaleTap& t = rowTaps[static_cast<size_t>(y)];
        const bool single = t.first == t.second || t.weight == 0;
        if (previous && single && (previous->first == previous->second || previous->weight == 0) &&
            previous->first == t.first) {
            std::memcpy(row, reinterpret_cast<uint32_t*>(base + (viewY + y - 1) * pitch) + viewX,
                        static_cast<size_t>(viewW) * 4);
            previous = &t;
            continue;
        }
        previous = &t;
        const uint32_t* upper = mixedRow(t.first, -1);
        if (single) {
            std::memcpy(row, upper, static_cast<size_t>(viewW) * 4);
            continue;
        }
        const uint32_t* lower = mixedRow(t.second, t.first);
        for (int x = 0; x < viewW; ++x) row[x] = mixPixels(upper[x], lower[x], t.weight);
    }
    if (!direct)
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, base, pitch, surface->format->format, surface->pixels,
                          surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
}

void presentTexture() {
    if (useSurface) {
        presentSurface();
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        // Sharp-bilinear: enlarged by whole factors with each pixel repeated,
        // then filtered linearly onto the letterboxed 4:3 area (640x350 and
        // 640x400 stretch to it).
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        const int areaW = std::min(outW, outH * logicalWidth / logicalHeight);
        const int areaH = areaW * logicalHeight / logicalWidth;
        const int w = textureWidth * sharpScaleFactor(textureWidth, areaW);
        const int h = textureHeight * sharpScaleFactor(textureHeight, areaH);
        if (!enlarged || enlargedWidth != w || enlargedHeight != h) {
            if (enlarged) SDL_DestroyTexture(enlarged);
            enlarged = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            enlargedWidth = w;
            enlargedHeight = h;
            if (enlarged) SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        if (enlarged && SDL_SetRenderTarget(renderer, enlarged) == 0) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, enlarged, nullptr, nullptr);
        } else {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);  // no render targets: plain scaling
        }
    }
    if (helpShown && helpTexture) SDL_RenderCopy(renderer, helpTexture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// The picture goes straight into the streaming texture at its own size; the
// renderer scales it to the window.
void uploadPicture() {
    if (useSurface) {
        renderVisibleScreen(shown, shownWidth, shownHeight);
        return;
    }
    const int width = displayedWidth();
    const int height = displayedHeight();
    if (!texture || textureWidth != width || textureHeight != height) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth = width;
        textureHeight = height;
    }
    if (!texture) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        if (pitch == width * 4) {
            auto* rgb = static_cast<uint32_t*>(pixels);
            renderDisplayedPage(rgb);
            drawMousePointer(rgb, width, height);
        } else {
            renderVisibleScreen(shown, shownWidth, shownHeight);
            for (int y = 0; y < height; ++y)
                std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch, &shown[static_cast<size_t>(y) * width],
                            static_cast<size_t>(width) * 4);
        }
        SDL_UnlockTexture(texture);
    }
}

void present() {
    uploadPicture();
    presentTexture();
    captureScreenState(lastShownState);
    presentPending = false;
    changeSuspected = false;
    lastRefreshMs = SDL_GetTicks();
}

// What the program draws straight onto the screen between frames (and the
// pointer) has to reach the window too, but only when it changed, and the
// comparison is made only when input may have caused a change.
void refreshIfChanged() {
    if (!changeSuspected) return;
    const uint32_t now = SDL_GetTicks();
    if (now - lastRefreshMs < refreshIntervalMs) return;
    lastRefreshMs = now;
    changeSuspected = false;
    if (!screenUnchanged()) present();
}

// ---- title notes, fullscreen, screenshot, help ----

void setTitleNote(const std::string& note) {
    SDL_SetWindowTitle(window, (std::string(windowTitle) + " - " + note).c_str());
    titleRestoreMs = SDL_GetTicks() + titleNoteMs;
    if (titleRestoreMs == 0) titleRestoreMs = 1;
}

const char* plainTitle() { return openingHint ? openingTitle : windowTitle; }

void restoreTitleIfDue() {
    if (titleRestoreMs != 0 && static_cast<int32_t>(SDL_GetTicks() - titleRestoreMs) >= 0) {
        SDL_SetWindowTitle(window, plainTitle());
        titleRestoreMs = 0;
    }
}

// The program draws frames without ever showing its pointer only during the
// opening flight, which reads no key but its skip letters: the title says
// how to skip it until the pointer appears.
void followOpeningHint() {
    if (pointerEverShown) return;
    bool changed = false;
    if (mousePointerVisible()) {
        pointerEverShown = true;
        changed = openingHint;
        openingHint = false;
    } else if (!openingHint && mouseDriver.installed && hostFramesShown >= openingHintFrames) {
        openingHint = true;
        changed = true;
    }
    if (changed && titleRestoreMs == 0) SDL_SetWindowTitle(window, plainTitle());
}

void setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "vicinoscope: cannot switch fullscreen: %s\n", SDL_GetError());
        return;
    }
    fullscreen = on;
    // In fullscreen the pointer stays in the picture, where the edges turn the view.
    SDL_SetWindowGrab(window, on ? SDL_TRUE : SDL_FALSE);
    setTitleNote(on ? "fullscreen (F11 or Alt-Enter to leave)" : "window");
    presentTexture();
}

void saveScreenshot() {
    std::vector<uint32_t> rgb, picture;
    int width = 0, height = 0, outWidth = 0, outHeight = 0;
    renderVisibleScreen(rgb, width, height);
    aspectCorrectPicture(rgb, width, height, picture, outWidth, outHeight);
    const std::string directory = screenshotDirectory(std::getenv("XDG_PICTURES_DIR"));
    const std::time_t now = std::time(nullptr);
    std::string path;
    for (int serial = 1; serial < 100; ++serial) {
        path = screenshotName(directory, now, serial);
        if (access(path.c_str(), F_OK) != 0) break;
    }
    const std::string error = writePng(path, picture.data(), outWidth, outHeight);
    if (error.empty()) {
        setTitleNote("saved " + path);
    } else {
        std::fprintf(stderr, "vicinoscope: screenshot: %s\n", error.c_str());
        setTitleNote("screenshot failed: " + error);
    }
}

// The key reference over a darkened picture, built once.
void buildHelpTexture() {
    std::vector<uint32_t> pixels = keyReferenceOverlay();
    if (useSurface) {
        helpPixels = std::move(pixels);
        return;
    }
    helpTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, keyReferenceWidth,
                                    keyReferenceHeight);
    if (!helpTexture) return;
    SDL_SetTextureBlendMode(helpTexture, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(helpTexture, nullptr, pixels.data(), keyReferenceWidth * 4);
}

void showHelp(bool on) {
    helpShown = on && (helpTexture || !helpPixels.empty());
    presentTexture();
}

// ---- keyboard ----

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

bool modifierKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
        return true;
    default: return false;
    }
}

// The host's own keys; true when the key was one of them.
bool hostKey(SDL_Keycode key, uint16_t mod) {
    if (key == SDLK_F11 || (key == SDLK_RETURN && (mod & KMOD_ALT))) {
        setFullscreen(!fullscreen);
        return true;
    }
    if (key == SDLK_F12) {
        saveScreenshot();
        return true;
    }
    if (key == SDLK_F1 && (mod & KMOD_CTRL)) {
        showHelp(!helpShown);
        return true;
    }
    return false;
}

void keyDown(const SDL_KeyboardEvent& event) {
    swallowText = false;
    SDL_Keycode key = keypadAsNavigation(event.keysym.sym, event.keysym.mod);
    if (hostKey(key, event.keysym.mod)) return;
    if (helpShown) {
        if (modifierKey(key)) return;
        showHelp(false);
        swallowText = true;
        return;
    }
    const KeyRow* row = keyRowByWindowKey(key);
    if (!row) return;
    bool letterOrDigit = row->name[1] == '\0';
    uint8_t modifiers = modifiersOf(event.keysym.mod, letterOrDigit);
    KeyStroke stroke = keyStrokeFor(*row, modifiers);
    bool typed = stroke.character >= 32 && stroke.character < 127 && !(modifiers & (modCtrl | modAlt));
    if (!isNoKey(stroke) && !typed) keyboardPush(stroke);
}

// While the program's pointer rests on an edge the view turns and no key is
// read, so '=' (centre the pointer) could never be taken with the system
// pointer out of the window. Typing it lets go of the edge first; the
// program then centres both pointers when it reads the key.
void endEdgeHold() {
    if (!pointerHeldOutside) return;
    pointerHeldOutside = false;
    mouseInputMove(static_cast<int16_t>((mouseDriver.maxX + 1) / 2), static_cast<int16_t>((mouseDriver.maxY + 1) / 2));
}

void textInput(const SDL_TextInputEvent& event) {
    if (swallowText) return;
    if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) return;  // those came as key presses
    if (std::strcmp(event.text, "?") == 0) {  // the program has no use for '?'
        showHelp(true);
        return;
    }
    for (const char* c = event.text; *c; ++c) {
        auto byte = static_cast<unsigned char>(*c);
        if (byte == '=') endEdgeHold();
        if (byte >= 32 && byte < 127) keyboardPush(typedCharacter(byte));
    }
}

// ---- mouse ----

// Event coordinates to the picture's 640x480, then to the driver's rows.
int16_t pictureX(int eventX) { return static_cast<int16_t>(std::clamp((eventX - viewX) * logicalWidth / std::max(1, viewW), -1, logicalWidth)); }
int16_t screenY(int eventY) {
    const int logicalY = std::clamp((eventY - viewY) * logicalHeight / std::max(1, viewH), -1, logicalHeight);
    return static_cast<int16_t>(logicalY * displayedHeight() / logicalHeight);
}

void mouseMotion(const SDL_MouseMotionEvent& event) {
    lastEventX = event.x;
    lastEventY = event.y;
    lastEventDx = event.xrel;
    lastEventDy = event.yrel;
    const int16_t x = pictureX(event.x);
    const int16_t y = screenY(event.y);
    if (warpEchoPending) {
        const bool echo = std::abs(x - mouseDriver.x) <= 1 && std::abs(y - mouseDriver.y) <= 1;
        if (echo || SDL_GetTicks() - warpedAtMs > warpEchoMs) warpEchoPending = false;
        if (echo) return;  // the program put the pointer there: no hand motion, no rounding
    }
    pointerHeldOutside = false;
    mouseInputMove(x, y);
    // Default driver ratio: 8 mickeys per 8 pixels across, 16 per 8 pixels
    // down, counted in the program's pixels whatever the window's size.
    mickeyRemainderX += event.xrel * logicalWidth;
    const int dx = mickeyRemainderX / std::max(1, viewW);
    mickeyRemainderX -= dx * std::max(1, viewW);
    mickeyRemainderY += event.yrel * 2 * displayedHeight();
    const int dy = mickeyRemainderY / std::max(1, viewH);
    mickeyRemainderY -= dy * std::max(1, viewH);
    mouseInputMickeys(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
}

void mouseButton(const SDL_MouseButtonEvent& event) {
    if (helpShown) {
        if (event.state == SDL_PRESSED) showHelp(false);
        return;
    }
    mouseInputMove(pictureX(event.x), screenY(event.y));
    if (event.button == SDL_BUTTON_LEFT) mouseInputButton(0, event.state == SDL_PRESSED);
    if (event.button == SDL_BUTTON_RIGHT) mouseInputButton(1, event.state == SDL_PRESSED);
}

// The system pointer left the window: the program's pointer stays on the
// outermost pixel of the side it left by, so turning at the edge goes on.
// On X11 a motion at the crossing point, already outside, comes first; where
// none does, the last motion's heading tells the side.
void pointerLeft() {
    if (fullscreen) return;
    int16_t x = mouseDriver.x, y = mouseDriver.y;
    const int sides =
        sidesLeftBy(lastEventX, lastEventY, lastEventDx, lastEventDy, ScreenArea{viewX, viewY, viewW, viewH});
    holdPointerAtSides(sides, x, y, mouseDriver.maxX, mouseDriver.maxY);
    mouseInputMove(x, y);
    pointerHeldOutside = sides != 0;
}

// The program placed its pointer: the system pointer goes there too, unless
// the user is working in another window.
void pointerSet() {
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) return;
    const int height = displayedHeight();
    const float logicalX = static_cast<float>(mouseDriver.x) + 0.5f;
    const float logicalY = (static_cast<float>(mouseDriver.y) + 0.5f) * static_cast<float>(logicalHeight) /
                           static_cast<float>(height);
    int wx = 0, wy = 0;
    if (useSurface) {
        wx = viewX + static_cast<int>(logicalX * static_cast<float>(viewW) / logicalWidth);
        wy = viewY + static_cast<int>(logicalY * static_cast<float>(viewH) / logicalHeight);
    } else {
        SDL_RenderLogicalToWindow(renderer, logicalX, logicalY, &wx, &wy);
    }
    SDL_WarpMouseInWindow(window, wx, wy);
    warpEchoPending = true;
    warpedAtMs = SDL_GetTicks();
}

// ---- events and pace ----

void handle(const SDL_Event& event) {
    changeSuspected = true;
    inputSincePoll = true;
    switch (event.type) {
    case SDL_QUIT: closeRequested = true; break;
    case SDL_KEYDOWN:
        updateShiftFlags();
        keyDown(event.key);
        break;
    case SDL_KEYUP:
        updateShiftFlags();
        swallowText = false;
        break;
    case SDL_TEXTINPUT: textInput(event.text); break;
    case SDL_MOUSEMOTION: mouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            presentTexture();
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerLeft();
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
    restoreTitleIfDue();
    endIfDue();
}

void waitForEvent(uint32_t ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) handle(event);
    pumpEvents();
}

// How long an idle program may sleep: until input comes, or the next thing
// that is really due (a throttled refresh, the title note's end).
uint32_t idleWaitMs() {
    const uint32_t now = SDL_GetTicks();
    uint32_t wait = clockWatched ? clockWatchWaitMs : longestIdleWaitMs;
    if (changeSuspected) wait = std::min(wait, refreshIntervalMs - std::min(refreshIntervalMs, now - lastRefreshMs));
    if (titleRestoreMs != 0) {
        const auto left = static_cast<int32_t>(titleRestoreMs - now);
        wait = std::min(wait, static_cast<uint32_t>(std::max(0, left)));
    }
    return std::max(wait, 1u);
}

void flushPending() {
    if (!presentPending) return;
    presentPending = false;
    if (screenUnchanged()) return;  // a frame like the last one costs nothing to show
    present();
}

// Before the host sleeps, whatever the program drew since the last present
// (a status line straight onto the screen, the picker) goes out; a present
// that comes too soon after the last one is left for the end of the
// shortened sleep.
void presentBeforeSleep() {
    if (screenUnchanged()) {
        changeSuspected = false;
        return;
    }
    if (SDL_GetTicks() - lastRefreshMs >= refreshIntervalMs) present();
    else changeSuspected = true;
}

void keyboardPoll() {
    mousePollsInARow = 0;
    followOpeningHint();
    pumpEvents();
    flushPending();
    if (!keyboardHasKey()) {
        // Polling an empty keyboard twice with nothing drawn and no input in
        // between: the program is idle, so sleep in the event wait instead of
        // spinning. After input it gets one more pass first, to draw what the
        // input changed (the star under the pointer that just moved).
        if (!frameSinceEmptyPoll && !inputSincePoll) {
            presentBeforeSleep();
            inputSincePoll = false;
            waitForEvent(idleWaitMs());
        } else {
            refreshIfChanged();
            inputSincePoll = false;
        }
        frameSinceEmptyPoll = false;
    }
    clockWatched = false;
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
    followOpeningHint();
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
    changeSuspected = true;  // console notes written over the screen show during the pause
    for (double now = nowMs(); now < end; now = nowMs()) {
        refreshIfChanged();
        changeSuspected = true;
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

uint32_t clockMs() {
    clockWatched = true;  // waiting for a moment (the picker's pause): sleep in short steps
    return SDL_GetTicks();
}

// ---- opening and closing ----

void closeWindow() {
    if (helpTexture) SDL_DestroyTexture(helpTexture);
    if (enlarged) SDL_DestroyTexture(enlarged);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    helpTexture = nullptr;
    enlarged = nullptr;
    enlargedWidth = enlargedHeight = 0;
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    textureWidth = textureHeight = 0;
    useSurface = false;
    helpPixels.clear();
    columnTaps.clear();
    rowTaps.clear();
    columnTapsTo = rowTapsTo = -1;
    converted.clear();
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

// True when the renderer has no graphics processor behind it.
bool softwareRenderer() {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// Drops the renderer for the window's own pixels; false when the window has none.
bool switchToSurface() {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the system's own pixels, not another renderer
    return SDL_GetWindowSurface(window) != nullptr;
}

ScreenArea usableArea() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) {
        if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) r = SDL_Rect{0, 0, 1280, 1024};
    }
    return ScreenArea{r.x, r.y, r.w, r.h};
}

bool openWindow(const PlatformOptions& options) {
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        SDL_SetError("no display");  // and no noise from SDL trying every driver
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // fullscreen stays put while the user looks elsewhere
    const char* x11Display = SDL_getenv("DISPLAY");
    const char* waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
    // With only an X display named, SDL need not try (and complain about) the others.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !waylandDisplay) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // SDL's own reason is often empty or names only the last driver it tried.
    auto unreachable = [&] {
        if (waylandDisplay)
            SDL_SetError("no Wayland display at \"%s\" nor X display at \"%s\"", waylandDisplay,
                         x11Display ? x11Display : "");
        else
            SDL_SetError("no X display at \"%s\"", x11Display ? x11Display : "");
    };
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string reason = SDL_GetError();
        if (reason.empty() || reason == "No available video device" || reason.find("not available") != std::string::npos)
            unreachable();
        return false;
    }
    if (invisibleDriverByDefault()) {
        SDL_Quit();
        unreachable();
        return false;
    }
    const ScreenArea usable = usableArea();
    const WindowFit fit = fitWindow(options.scale, usable);
    scaleNote.clear();
    if (fit.clamped) {
        char note[160];
        std::snprintf(note, sizeof note, "--scale %g does not fit the screen (%dx%d usable); using %.2f", options.scale,
                      usable.w, usable.h, fit.scale);
        std::fprintf(stderr, "vicinoscope: %s\n", note);
        scaleNote = note;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow(windowTitle, fit.x, fit.y, fit.width, fit.height, flags);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        closeWindow();
        return false;
    }
    useSurface = softwareRenderer() && switchToSurface();
    if (!useSurface && !renderer) {
        closeWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(window, logicalWidth / 2, logicalHeight / 2);
    viewX = viewY = 0;
    viewW = logicalWidth;
    viewH = logicalHeight;
    if (!useSurface) SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);  // letterboxed at 4:3 when resized
    SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is drawn instead
    SDL_StartTextInput();
    fullscreen = options.fullscreen;
    if (fullscreen) SDL_SetWindowGrab(window, SDL_TRUE);
    buildHelpTexture();
    return true;
}

}  // namespace

int runWindowHost(const PlatformOptions& options, int (*programMain)(), void (*atEnd)()) {
    if (!openWindow(options)) {
        std::fprintf(stderr, "vicinoscope: cannot open a window (%s); use --headless to run without one\n",
                     SDL_GetError());
        return 1;
    }
    host = HostHooks{keyboardPoll, mousePoll, frameShown, pause, clockSeconds, shiftPoll, clockMs, pointerSet};
    hostFramesShown = 0;
    closeRequested = false;
    presentPending = false;
    frameSinceEmptyPoll = true;
    changeSuspected = false;
    inputSincePoll = false;
    clockWatched = false;
    mousePollsInARow = 0;
    mickeyRemainderX = mickeyRemainderY = 0;
    helpShown = false;
    swallowText = false;
    titleRestoreMs = 0;
    pointerEverShown = openingHint = false;
    if (!scaleNote.empty()) setTitleNote(scaleNote);  // seen by those who started it from a menu too
    warpEchoPending = pointerHeldOutside = false;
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
