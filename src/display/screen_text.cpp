// Reading text back from the visible screen by matching cells against the
// two fonts. The rules for finding rows and labels are in the header.
#include "display/screen_text.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <unordered_map>

#include "display/text.h"
#include "machine/video.h"

namespace {

constexpr int screenColumns = 640;
constexpr int lastCellX = 632;
constexpr int largeRows = 8;
constexpr int smallRows = 6;
constexpr int smallAdvance = 6;

enum CellKind : uint8_t { unreadable, blankCell, glyphCell };

struct CellRead {
    CellKind kind = unreadable;
    char character = '?';
    uint8_t foreground = 0;
    uint8_t background = 0;  // also the colour of a blank cell
};

struct VisibleScreen {
    uint32_t base;
    int rows;
};

VisibleScreen visibleScreen() {
    if (adapter.mode == 0x10) return {adapter.displayPage ? egaPage1Offset : 0u, 350};
    return {0, 480};
}

// The 8 pixels of plane p starting at column x of row y, leftmost in bit 7.
uint8_t planeBits(const VisibleScreen& s, int p, int x, int y) {
    const uint32_t at = s.base + static_cast<uint32_t>(y) * bytesPerRow + static_cast<uint32_t>(x >> 3);
    const int shift = x & 7;
    unsigned pair = unsigned{videoMemory[p][at]} << 8;
    if (shift != 0 && (x >> 3) + 1 < static_cast<int>(bytesPerRow)) pair |= videoMemory[p][at + 1];
    return static_cast<uint8_t>((pair << shift) >> 8);
}

// A window of `rows` x 8 pixels as one 64-bit word per plane, row 0 in the
// top byte.
void loadWindow(const VisibleScreen& s, int x, int y, int rows, uint64_t planes[4]) {
    for (int p = 0; p < 4; ++p) {
        uint64_t word = 0;
        for (int r = 0; r < 8; ++r) word = (word << 8) | (r < rows ? planeBits(s, p, x, y + r) : 0u);
        planes[p] = word;
    }
}

uint8_t colourAt(const uint64_t planes[4], int bit) {
    unsigned colour = 0;
    for (int p = 0; p < 4; ++p) colour |= static_cast<unsigned>((planes[p] >> bit) & 1u) << p;
    return static_cast<uint8_t>(colour);
}

// Splits a window into its colour at the top-left pixel and the pixels of one
// other colour; false when a third colour appears.
bool twoColours(const uint64_t planes[4], uint64_t window, uint8_t& background, uint8_t& other,
                uint64_t& otherPixels) {
    background = colourAt(planes, 63);
    uint64_t differ = 0;
    for (int p = 0; p < 4; ++p) differ |= planes[p] ^ (((background >> p) & 1) ? ~uint64_t{0} : 0);
    differ &= window;
    otherPixels = differ;
    other = background;
    if (differ == 0) return true;
    other = colourAt(planes, 63 - std::countl_zero(differ));
    for (int p = 0; p < 4; ++p) {
        if ((planes[p] & differ) != (((other >> p) & 1) ? differ : 0)) return false;
    }
    return true;
}

uint64_t glyphKey(const uint8_t* glyph, int rows) {
    uint64_t key = 0;
    for (int r = 0; r < 8; ++r) key = (key << 8) | (r < rows ? glyph[r] : 0u);
    return key;
}

const std::unordered_map<uint64_t, char>& glyphTable(const uint8_t* font, int rows) {
    static std::unordered_map<uint64_t, char> large, small;
    auto& table = font == largeFont ? large : small;
    if (table.empty()) {
        for (int code = 0x20; code <= 0x7B; ++code) {
            const uint64_t key = glyphKey(font + (code - 0x20) * 8, rows);
            if (key != 0) table.emplace(key, static_cast<char>(code));
        }
    }
    return table;
}

CellRead readLargeCell(const VisibleScreen& s, int x, int y) {
    CellRead cell;
    if (x < 0 || y < 0 || x > lastCellX || y + largeRows > s.rows) return cell;
    uint64_t planes[4];
    loadWindow(s, x, y, largeRows, planes);
    uint8_t background = 0, other = 0;
    uint64_t pixels = 0;
    if (!twoColours(planes, ~uint64_t{0}, background, other, pixels)) return cell;
    if (pixels == 0) return {blankCell, ' ', background, background};
    const auto& table = glyphTable(largeFont, largeRows);
    if (auto it = table.find(pixels); it != table.end()) return {glyphCell, it->second, other, background};
    if (auto it = table.find(~pixels); it != table.end()) return {glyphCell, it->second, background, other};
    return cell;
}

// Rows 0..5, columns 0..6 of the window; glyph pixels only in rows 0..4,
// columns 1..5.
constexpr uint64_t smallWindow = 0xFEFEFEFEFEFE0000ull;
constexpr uint64_t smallGlyphArea = 0x7C7C7C7C7C000000ull;

CellRead readSmallCell(const VisibleScreen& s, int x, int y) {
    CellRead cell;
    if (x < 0 || y < 0 || x > lastCellX || y + smallRows > s.rows) return cell;
    uint64_t planes[4];
    loadWindow(s, x, y, smallRows, planes);
    uint8_t background = 0, other = 0;
    uint64_t pixels = 0;
    if (!twoColours(planes, smallWindow, background, other, pixels)) return cell;
    if (pixels == 0) return {blankCell, ' ', background, background};
    if ((pixels & ~smallGlyphArea) != 0) return cell;
    const auto& table = glyphTable(smallFont, smallRows);
    if (auto it = table.find(pixels); it != table.end()) return {glyphCell, it->second, other, background};
    return cell;
}

bool isAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A found row or label while the overlaps are being settled.
struct Candidate {
    int x, y;            // first cell
    int glyphs;          // glyph cells, the ranking
    int left, right;     // pixel span of the glyph cells [left, right)
    int height;
    std::string text;
};

bool overlaps(const Candidate& a, const Candidate& b) {
    return a.left < b.right && b.left < a.right && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Highest glyph count first; a candidate overlapping one already taken is dropped.
std::vector<Candidate> settle(std::vector<Candidate> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.glyphs > b.glyphs; });
    std::vector<Candidate> taken;
    for (auto& c : candidates) {
        const bool clash =
            std::any_of(taken.begin(), taken.end(), [&](const Candidate& t) { return overlaps(c, t); });
        if (!clash) taken.push_back(std::move(c));
    }
    std::sort(taken.begin(), taken.end(),
              [](const Candidate& a, const Candidate& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return taken;
}

std::vector<Candidate> largeRowCandidates(const VisibleScreen& s) {
    std::vector<Candidate> found;
    std::vector<CellRead> cells;
    for (int y = 0; y + largeRows <= s.rows; ++y) {
        for (int phase = 0; phase < 8; ++phase) {
            cells.clear();
            int glyphs = 0;
            for (int x = phase; x <= lastCellX; x += 8) {
                cells.push_back(readLargeCell(s, x, y));
                if (cells.back().kind == glyphCell) ++glyphs;
            }
            if (glyphs < 2) continue;

            int first = -1, last = -1;
            int backgroundVotes[16] = {};
            for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
                if (cells[i].kind != glyphCell) continue;
                if (first < 0) first = i;
                last = i;
                ++backgroundVotes[cells[i].background];
            }
            const int background =
                static_cast<int>(std::max_element(backgroundVotes, backgroundVotes + 16) - backgroundVotes);
            int end = last;
            if (background != 0) {
                while (end + 1 < static_cast<int>(cells.size()) && cells[end + 1].kind == blankCell &&
                       cells[end + 1].background == background) {
                    ++end;
                }
            }
            Candidate c{phase, y, glyphs, phase + 8 * first, phase + 8 * (last + 1), largeRows, {}};
            for (int i = 0; i <= end; ++i) {
                c.text += cells[i].kind == unreadable && i < first ? ' ' : cells[i].character;
            }
            found.push_back(std::move(c));
        }
    }
    return found;
}

std::vector<FoundText> toFound(const std::vector<Candidate>& taken) {
    std::vector<FoundText> out;
    out.reserve(taken.size());
    for (const auto& c : taken) out.push_back({static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), c.text});
    return out;
}

std::vector<Candidate> settledRows(const VisibleScreen& s) { return settle(largeRowCandidates(s)); }

std::vector<Candidate> settledLabels(const VisibleScreen& s, const std::vector<Candidate>& rows) {
    // Pixels under large-font rows are not searched for labels.
    std::vector<uint8_t> covered(static_cast<size_t>(screenColumns * s.rows), 0);
    for (const auto& r : rows) {
        const int right = std::min(screenColumns, r.x + 8 * static_cast<int>(r.text.size()));
        for (int y = r.y; y < r.y + largeRows; ++y) {
            std::fill(covered.begin() + y * screenColumns + r.x, covered.begin() + y * screenColumns + right, 1);
        }
    }
    auto windowCovered = [&](int x, int y) {
        for (int r = 0; r < smallRows; ++r) {
            const auto row = covered.begin() + (y + r) * screenColumns + x;
            if (std::find(row, row + 7, 1) != row + 7) return true;
        }
        return false;
    };

    std::vector<Candidate> found;
    for (int y = 0; y + smallRows <= s.rows; ++y) {
        for (int x = 0; x <= lastCellX; ++x) {
            const CellRead start = readSmallCell(s, x, y);
            if (start.kind != glyphCell || windowCovered(x, y)) continue;
            Candidate c{x, y, 0, x, x, smallRows, {}};
            int alphanumerics = 0;
            bool pendingBlank = false;
            for (int cx = x; cx <= lastCellX; cx += smallAdvance) {
                const CellRead cell = cx == x ? start : readSmallCell(s, cx, y);
                if (cell.kind == glyphCell && cell.foreground == start.foreground &&
                    cell.background == start.background && !windowCovered(cx, y)) {
                    if (pendingBlank) c.text += ' ';
                    pendingBlank = false;
                    c.text += cell.character;
                    ++c.glyphs;
                    if (isAlphanumeric(cell.character)) ++alphanumerics;
                    c.right = cx + smallAdvance;
                    continue;
                }
                // One blank between glyphs is a space; two end the label.
                if (cell.kind == blankCell && cell.background == start.background && !pendingBlank) {
                    pendingBlank = true;
                    continue;
                }
                break;
            }
            if (alphanumerics >= 2) found.push_back(std::move(c));
        }
    }
    return settle(std::move(found));
}

}  // namespace

std::string readTextRow(int x, int y, int cells) {
    const VisibleScreen s = visibleScreen();
    std::string text;
    for (int i = 0; i < cells; ++i) text += readLargeCell(s, x + 8 * i, y).character;
    return text;
}

std::string readSmallText(int x, int y, int cells) {
    const VisibleScreen s = visibleScreen();
    std::string text;
    for (int i = 0; i < cells; ++i) text += readSmallCell(s, x + smallAdvance * i, y).character;
    return text;
}

std::vector<FoundText> findTextRows() { return toFound(settledRows(visibleScreen())); }

std::vector<FoundText> findLabels() {
    const VisibleScreen s = visibleScreen();
    return toFound(settledLabels(s, settledRows(s)));
}

std::string screenTextListing() {
    const VisibleScreen s = visibleScreen();
    const auto rows = settledRows(s);
    const auto labels = settledLabels(s, rows);
    std::string out;
    char prefix[32];
    for (const auto& r : rows) {
        std::snprintf(prefix, sizeof prefix, "%d: ", r.y);
        out += prefix + r.text + "\n";
    }
    for (const auto& l : labels) {
        std::snprintf(prefix, sizeof prefix, "%d,%d: ", l.x, l.y);
        out += prefix + l.text + "\n";
    }
    return out;
}

bool writeScreenText(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    const std::string listing = screenTextListing();
    const bool written = std::fwrite(listing.data(), 1, listing.size(), file) == listing.size();
    return std::fclose(file) == 0 && written;
}
