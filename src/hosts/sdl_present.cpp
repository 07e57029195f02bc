// The window host's frames: the displayed page scaled into the window, and
// a new present only when the picture has really changed.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "hosts/sdl_host.h"
#include "machine/mouse_driver.h"
#include "machine/video.h"

namespace windowhost {

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

}  // namespace windowhost
