// What the page reads back from the program: the visible screen as RGBA
// pixels and its text. Exported by name (web/web.cmake); called between the
// program's own steps, so they only read.
#include <cstdint>
#include <string>
#include <vector>

#include "display/screen_text.h"
#include "flight/flight_state.h"
#include "hosts/host.h"
#include "hosts/key_reference_overlay.h"
#include "hosts/run.h"

namespace {
std::vector<uint8_t> pixels;
int width = 0, height = 0;
std::string text;
std::vector<uint8_t> reference;
}  // namespace

extern "C" {

// Renders the visible screen as the user sees it (pointer included) and
// returns its RGBA bytes; the size comes from the next two calls.
const uint8_t* vicinoscopeScreenPixels() {
    std::vector<uint32_t> rgb;
    renderVisibleScreen(rgb, width, height);
    pixels.resize(rgb.size() * 4);
    for (size_t i = 0; i < rgb.size(); ++i) {
        pixels[i * 4] = static_cast<uint8_t>(rgb[i] >> 16);
        pixels[i * 4 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        pixels[i * 4 + 2] = static_cast<uint8_t>(rgb[i]);
        pixels[i * 4 + 3] = 255;
    }
    return pixels.data();
}
int vicinoscopeScreenWidth() { return width; }
int vicinoscopeScreenHeight() { return height; }

// The text on the visible screen, as --screen-text writes it.
const char* vicinoscopeScreenText() {
    text = screenTextListing();
    return text.c_str();
}

// The key reference screen of ? and Ctrl-F1, 640 x 480 RGBA with alpha.
const uint8_t* vicinoscopeKeyReferencePixels() {
    if (reference.empty()) {
        const std::vector<uint32_t> argb = keyReferenceOverlay();
        reference.resize(argb.size() * 4);
        for (size_t i = 0; i < argb.size(); ++i) {
            reference[i * 4] = static_cast<uint8_t>(argb[i] >> 16);
            reference[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
            reference[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
            reference[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
        }
    }
    return reference.data();
}

// The warp speed level, 0..9 (shown as 1..10), for the page's faster and
// slower buttons, which type the digit of the next level.
int vicinoscopeSpeedLevel() { return speedLevel; }

// Frames presented since the run began.
double vicinoscopeFramesShown() { return static_cast<double>(presentedFrameCount()); }

}  // extern "C"
