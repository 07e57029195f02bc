#include "hosts/key_reference_overlay.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "hosts/window_layout.h"
#include "machine/bios_font.h"

namespace {

constexpr int rowHeight = 14;  // 8-row glyphs with the middle rows doubled, like the EGA's text
constexpr uint32_t veil = 0xE8000018u;
constexpr uint32_t headingColour = 0xFFFFFF55u;
constexpr uint32_t textColour = 0xFFDDDDDDu;

// The degree sign of the key reference, which the adapter's character set lacks.
constexpr uint8_t degreeGlyph[8] = {0x38, 0x6C, 0x38, 0x00, 0x00, 0x00, 0x00, 0x00};

void drawLine(std::vector<uint32_t>& pixels, int x, int y, const std::string& text, uint32_t colour) {
    if (y < 0 || y + rowHeight > keyReferenceHeight) return;  // a line that does not fit whole is left out
    for (size_t i = 0; i < text.size() && x + 8 <= keyReferenceWidth; ++i, x += 8) {
        const auto c = static_cast<uint8_t>(text[i]);
        const uint8_t* glyph = biosGlyph(c);
        if (c == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) == 0xB0) {
            glyph = degreeGlyph;
            ++i;
        }
        for (int r = 0; r < rowHeight; ++r) {
            const int glyphRow = r == 0 ? 0 : r == rowHeight - 1 ? 7 : 1 + (r - 1) / 2;
            for (int b = 0; b < 8; ++b)
                if (glyph[glyphRow] & (0x80 >> b))
                    pixels[static_cast<size_t>((y + r) * keyReferenceWidth + x + b)] = colour;
        }
    }
}

}  // namespace

std::vector<uint32_t> keyReferenceOverlay() {
    std::vector<std::string> lines = {"Vicinoscope keys", ""};
    const std::string text = keyReferenceText();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back("");
    lines.push_back("Any key closes this screen.");
    std::vector<uint32_t> pixels(static_cast<size_t>(keyReferenceWidth) * keyReferenceHeight, veil);
    const int top = std::max(0, (keyReferenceHeight - static_cast<int>(lines.size()) * rowHeight) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool heading = i == 0 || i + 1 == lines.size();
        drawLine(pixels, 8, top + static_cast<int>(i) * rowHeight, lines[i], heading ? headingColour : textColour);
    }
    return pixels;
}

std::vector<uint32_t> noteOverlay(const std::string& text) {
    constexpr size_t perLine = 78;
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size(); start += perLine) lines.push_back(text.substr(start, perLine));
    std::vector<uint32_t> pixels(static_cast<size_t>(keyReferenceWidth) * keyReferenceHeight, 0);
    const int bandHeight = static_cast<int>(lines.size()) * rowHeight + 8;
    std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bandHeight) * keyReferenceWidth, veil);
    for (size_t i = 0; i < lines.size(); ++i)
        drawLine(pixels, 8, 4 + static_cast<int>(i) * rowHeight, lines[i], headingColour);
    return pixels;
}
