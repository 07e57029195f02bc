// Loading a star table from CSV: the whole file is read and checked before
// anything in use changes, so a table is in use whole or not at all.
#include "catalog/star_table.h"

#ifndef __EMSCRIPTEN__
#include <zlib.h>  // the browser build has no zlib of its own (no Debian package for it)
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numeric>
#include <string_view>
#include <vector>

#include "catalog/figures.h"

namespace {
uint32_t builtInChecksum();
}  // namespace

std::string starTableSource = "built-in";
uint32_t starTableChecksum = builtInChecksum();

namespace {

constexpr double lightYearsPerParsec = 3.2616;
constexpr double oneAuInLightYears = 1.0 / 63279.5;
// Catalogue coordinates are signed 32-bit counts of 1/256 light-year.
constexpr double largestDistanceLy = 2147483647.0 / 256.0 - 1.0;
constexpr uint32_t sunLuminosity = 122141;  // the built-in Sun's L
// Picker columns: magnitudes and distances by which the built-in lists are made.
constexpr double brightestListLimit = 4.0;
constexpr double luminousListLimit = -1.05;
constexpr double nearestListLimitLy = 44.08;
constexpr int pickerFillers = 59;
// Files are read whole into memory; beyond this they are refused unread.
constexpr size_t largestTableBytes = size_t{1} << 31;

// The loaded table's storage; the catalogue's pointers follow it.
struct TableColumns {
    std::vector<int32_t> x, y, z;
    std::vector<uint32_t> luminosity;
    std::vector<uint32_t> nameOffsets;
    std::string names;
    std::vector<int32_t> hip;
    std::vector<StarIndex> picker;
    int32_t columnStart[pickerColumnCount] = {};
    int32_t columnEnd[pickerColumnCount] = {};
};
TableColumns inUse;

// ------------------------------------------------------------- conversion
// The same rules as the catalogue generator (tools/make_catalog.py): J2000
// places precessed (IAU 1976) to the equinox of 1900, in which the
// catalogue's axes are set, and moved there by their proper motion.
const double t1900 = (2415020.3135 - 2451545.0) / 36525.0;
const double arcsec = M_PI / 180.0 / 3600.0;
const double zeta = (2306.2181 * t1900 + 0.30188 * t1900 * t1900 + 0.017998 * t1900 * t1900 * t1900) * arcsec;
const double zed = (2306.2181 * t1900 + 1.09468 * t1900 * t1900 + 0.018203 * t1900 * t1900 * t1900) * arcsec;
const double theta = (2004.3109 * t1900 - 0.42665 * t1900 * t1900 - 0.041833 * t1900 * t1900 * t1900) * arcsec;

void rotateZ(double angle, double v[3]) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = c * v[0] - s * v[1], y = s * v[0] + c * v[1];
    v[0] = x, v[1] = y;
}
void rotateY(double angle, double v[3]) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = c * v[0] + s * v[2], z = -s * v[0] + c * v[2];
    v[0] = x, v[2] = z;
}

void directionOf1900(double raDeg, double decDeg, double pmRa, double pmDec, double out[3]) {
    const double years = t1900 * 100.0;
    const double dec = decDeg + pmDec * years / 3.6e6;
    const double cosDec = std::max(1e-9, std::cos(decDeg * M_PI / 180.0));
    const double ra = raDeg + pmRa * years / 3.6e6 / cosDec;
    const double a = ra * M_PI / 180.0, d = dec * M_PI / 180.0;
    out[0] = std::cos(d) * std::cos(a);
    out[1] = std::cos(d) * std::sin(a);
    out[2] = std::sin(d);
    rotateZ(zeta, out);
    rotateY(-theta, out);
    rotateZ(zed, out);
}

uint32_t luminosityOf(double vmag, double distanceLy) {
    const double d = std::max(distanceLy, oneAuInLightYears);
    const double absolute = vmag + 5.0 - 5.0 * std::log10(d / lightYearsPerParsec);
    const double l = lightYearsPerParsec * lightYearsPerParsec * std::pow(10.0, 0.4 * (15.0 - absolute));
    const double rounded = std::floor(l + 0.5);
    if (!(rounded < static_cast<double>(saturatedLuminosity))) return saturatedLuminosity;
    return rounded < 1 ? 1 : static_cast<uint32_t>(rounded);
}

// ------------------------------------------------------------------ reading

struct Problem {
    long line = 0;
    std::string what;
};

// The file's bytes, read in one pass (a pipe works too), gunzipped when
// they are gzip data.
bool readFileBytes(const std::string& path, std::string& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open the file";
        return false;
    }
    std::string raw;
    std::vector<char> chunk(1 << 20);
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto n = static_cast<size_t>(in.gcount());
        if (raw.size() + n > largestTableBytes) {
            why = "the file is larger than 2 GiB";
            return false;
        }
        raw.append(chunk.data(), n);
        if (in.eof()) break;
        if (!in) {
            why = "cannot read the file";
            return false;
        }
    }
    const bool gzipped = raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0x1f &&
                         static_cast<unsigned char>(raw[1]) == 0x8b;
    if (!gzipped) {
        out = std::move(raw);
        return true;
    }
#ifdef __EMSCRIPTEN__
    why = "gzip-compressed tables are not read in the browser; unpack the file first";
    return false;
#else
    out.clear();
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        why = "cannot unpack the gzip data";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(std::min<size_t>(raw.size(), UINT32_MAX));
    int code = Z_OK;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        code = inflate(&z, Z_NO_FLUSH);
        const size_t n = chunk.size() - z.avail_out;
        if (out.size() + n > largestTableBytes) {
            inflateEnd(&z);
            why = "the unpacked table is larger than 2 GiB";
            return false;
        }
        out.append(chunk.data(), n);
        if (code == Z_STREAM_END) {
            // Members one after another (cat a.gz b.gz) unpack one after another.
            if (z.avail_in == 0) break;
            if (inflateReset(&z) != Z_OK) break;
            continue;
        }
        if (code != Z_OK) break;  // damaged, or cut short (Z_BUF_ERROR: no input left)
    }
    inflateEnd(&z);
    if (code != Z_STREAM_END) {
        why = "the gzip data is damaged";
        return false;
    }
    return true;
#endif
}

// One CSV line split into fields; quotes as CSV writes them ("a ""b"", c").
bool splitFields(const char* begin, const char* end, std::vector<std::string>& fields, std::string& why) {
    fields.clear();
    const char* p = begin;
    for (;;) {
        std::string field;
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        if (p < end && *p == '"') {
            ++p;
            for (;;) {
                if (p >= end) {
                    why = "a quoted field is not closed";
                    return false;
                }
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += *p++;
            }
            while (p < end && (*p == ' ' || *p == '\t')) ++p;
            if (p < end && *p != ',') {
                why = "text after a quoted field";
                return false;
            }
        } else {
            const char* start = p;
            while (p < end && *p != ',') ++p;
            const char* stop = p;
            while (stop > start && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
            field.assign(start, stop);
        }
        fields.push_back(std::move(field));
        if (p >= end) return true;
        ++p;  // the comma
    }
}

// A line's fields: views into the text, or for a line with quotes into its
// unquoted copies (kept until the next line). Most tables have no quotes,
// and a row then costs no allocation.
struct LineFields {
    std::vector<std::string_view> views;
    std::vector<std::string> unquoted;
};

bool splitLine(const char* begin, const char* end, LineFields& out, std::string& why) {
    out.views.clear();
    if (std::memchr(begin, '"', static_cast<size_t>(end - begin)) != nullptr) {
        if (!splitFields(begin, end, out.unquoted, why)) return false;
        for (const std::string& field : out.unquoted) out.views.emplace_back(field);
        return true;
    }
    // As splitFields reads a line without quotes.
    const char* p = begin;
    for (;;) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        const char* start = p;
        while (p < end && *p != ',') ++p;
        const char* stop = p;
        while (stop > start && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
        out.views.emplace_back(start, static_cast<size_t>(stop - start));
        if (p >= end) return true;
        ++p;  // the comma
    }
}

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t code = 0;
        if (c < 0x80) extra = 0, code = c;
        else if ((c & 0xE0) == 0xC0) extra = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, code = c & 0x07;
        else return false;
        if (i + static_cast<size_t>(extra) >= s.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        // Control characters (C0, DEL, C1) cannot be shown.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// A decimal number of at most 15 significant digits scaled by at most
// 10^22: both are exact doubles, so one multiplication or division rounds
// once, to the nearest double, which is what strtod gives too. Anything else
// is left to strtod (false). Saves strtod's long double arithmetic, which
// WebAssembly does in software, on nearly every number of a table.
bool exactDecimal(std::string_view s, double& value) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    uint64_t mantissa = 0;
    int significant = 0, decimals = 0;
    bool anyDigit = false;
    const auto take = [&](char c) {
        anyDigit = true;
        if (mantissa == 0 && c == '0') return true;  // leading zeros add no digit
        if (++significant > 15) return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        return true;
    };
    for (; i < s.size() && isDigit(s[i]); ++i)
        if (!take(s[i])) return false;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++decimals)
            if (!take(s[i])) return false;
    }
    if (!anyDigit) return false;
    int exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        if (i >= s.size()) return false;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 1000) return false;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return false;
    const int power = exponent - decimals;
    if (power < -22 || power > 22) return false;
    const auto m = static_cast<double>(mantissa);
    const double v = power < 0 ? m / powersOfTen[-power] : m * powersOfTen[power];
    value = negative ? -v : v;
    return true;
}

bool readInteger(std::string_view text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const char* start = text.data();
    if (start < end && *start == '+') ++start;
    auto [ptr, ec] = std::from_chars(start, end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

// ------------------------------------------------------------ picker lists

// The 88 constellation abbreviations, which a designation ends with.
bool isConstellation(std::string_view word) {
    for (int c = 0; c < figureConstellationCount; ++c)
        // The first letter first: most names in a long table end in a number.
        if (const char* abbreviation = figureConstellations[c].abbreviation;
            !word.empty() && word[0] == abbreviation[0] && word == abbreviation)
            return true;
    return false;
}

bool isGreek(std::string_view stem) {
    static const char* const greek[] = {"Alp", "Bet", "Gam", "Del", "Eps", "Zet", "Eta", "The",
                                        "Iot", "Kap", "Lam", "Mu",  "Nu",  "Xi",  "Omi", "Pi",
                                        "Rho", "Sig", "Tau", "Ups", "Phi", "Chi", "Psi", "Ome"};
    for (const char* g : greek)
        if (stem == g) return true;
    return false;
}

// 0 a letter designation, 1 a Flamsteed number, 2 another catalogue name
// ending in a constellation ("P Cyg", "RR Lyr"), -1 a proper name.
int designationGroup(std::string_view s) {
    const size_t space = s.find(' ');
    if (space == std::string_view::npos || !isConstellation(s.substr(space + 1))) return -1;
    const std::string_view first = s.substr(0, space);
    if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
        return std::all_of(first.begin(), first.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })
                   ? 1
                   : -1;
    }
    std::string_view stem = first;
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.remove_suffix(1);
    if (isGreek(stem) || (stem.size() == 1 && std::islower(static_cast<unsigned char>(stem[0])))) return 0;
    return 2;
}

void buildPicker(TableColumns& t) {
    const auto count = static_cast<StarIndex>(t.x.size());
    std::vector<double> distance(static_cast<size_t>(count)), absolute(static_cast<size_t>(count)),
        apparent(static_cast<size_t>(count));
    for (StarIndex i = 0; i < count; ++i) {
        const auto u = static_cast<size_t>(i);
        const double x = t.x[u], y = t.y[u], z = t.z[u];
        distance[u] = std::sqrt(x * x + y * y + z * z) / 256.0;
        absolute[u] = 15.0 - 5.0 * std::log10(std::sqrt(static_cast<double>(t.luminosity[u])) / lightYearsPerParsec);
        apparent[u] = absolute[u] + 5.0 * std::log10(std::max(distance[u], oneAuInLightYears) / lightYearsPerParsec) - 5.0;
    }
    const auto name = [&](StarIndex i) { return t.names.c_str() + t.nameOffsets[static_cast<size_t>(i)]; };
    std::vector<StarIndex> columns[pickerColumnCount];
    std::vector<int8_t> group(static_cast<size_t>(count), -1);  // designationGroup of each named star
    for (StarIndex i = 0; i < count; ++i) {
        const auto u = static_cast<size_t>(i);
        if (apparent[u] <= brightestListLimit) columns[0].push_back(i);
        if (name(i)[0] != '\0') {
            group[u] = static_cast<int8_t>(designationGroup(name(i)));
            columns[group[u] < 0 ? 1 : 2].push_back(i);
        }
        if (absolute[u] <= luminousListLimit) columns[3].push_back(i);
        if (distance[u] <= nearestListLimitLy) columns[4].push_back(i);
    }
    const auto byValue = [](const std::vector<double>& v) {
        return [&v](StarIndex a, StarIndex b) {
            const double va = v[static_cast<size_t>(a)], vb = v[static_cast<size_t>(b)];
            return va != vb ? va < vb : a < b;
        };
    };
    std::sort(columns[0].begin(), columns[0].end(), byValue(apparent));
    std::sort(columns[1].begin(), columns[1].end(), [&](StarIndex a, StarIndex b) {
        const int c = std::strcmp(name(a), name(b));
        return c != 0 ? c < 0 : a < b;
    });
    std::sort(columns[2].begin(), columns[2].end(), [&](StarIndex a, StarIndex b) {
        const int ga = group[static_cast<size_t>(a)], gb = group[static_cast<size_t>(b)];
        if (ga != gb) return ga < gb;
        if (ga == 1) {
            const long na = std::atol(name(a)), nb = std::atol(name(b));
            if (na != nb) return na < nb;
        }
        const int c = std::strcmp(name(a), name(b));
        return c != 0 ? c < 0 : a < b;
    });
    std::sort(columns[3].begin(), columns[3].end(), byValue(absolute));
    std::sort(columns[4].begin(), columns[4].end(), byValue(distance));
    t.picker.clear();
    for (int c = 0; c < pickerColumnCount; ++c) {
        // An empty list shows the Sun, so that every column has an entry to choose.
        if (columns[c].empty()) columns[c].push_back(0);
        t.columnStart[c] = static_cast<int32_t>(t.picker.size());
        t.picker.insert(t.picker.end(), columns[c].begin(), columns[c].end());
        t.columnEnd[c] = static_cast<int32_t>(t.picker.size());
        t.picker.insert(t.picker.end(), pickerFillers, noStar);  // blank rows below the last entry
    }
}

// FNV-1a over the positions, L and the names in star order (each ended by '\0').
uint32_t checksumOf(size_t count, const int32_t* x, const int32_t* y, const int32_t* z, const uint32_t* l,
                    const char* names, const uint32_t* nameOffsets) {
    uint32_t h = 2166136261u;
    const auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 16777619u;
    };
    mix(x, count * sizeof(int32_t));
    mix(y, count * sizeof(int32_t));
    mix(z, count * sizeof(int32_t));
    mix(l, count * sizeof(uint32_t));
    for (size_t i = 0; i < count; ++i) {
        const char* name = names + nameOffsets[i];
        mix(name, std::strlen(name) + 1);
    }
    return h;
}

uint32_t checksumOf(const TableColumns& t) {
    return checksumOf(t.x.size(), t.x.data(), t.y.data(), t.z.data(), t.luminosity.data(), t.names.data(),
                      t.nameOffsets.data());
}

uint32_t builtInChecksum() {
    // The names as a loaded table holds them: stored ones, then empty ones.
    std::string names;
    std::vector<uint32_t> offsets;
    for (int i = 0; i < catalogStarCount; ++i) {
        offsets.push_back(static_cast<uint32_t>(names.size()));
        names.append(i < namedStarCount ? starNames[i] : "").push_back('\0');
    }
    return checksumOf(catalogStarCount, starX, starY, starZ, luminosity, names.data(), offsets.data());
}

// True when the table is the built-in one, star for star: then its index
// rules (tabulated magnitudes, the stored picker lists) hold for it too.
bool isBuiltInTable(const TableColumns& t) {
    if (t.x.size() != static_cast<size_t>(catalogStarCount)) return false;
    for (int i = 0; i < catalogStarCount; ++i) {
        const auto u = static_cast<size_t>(i);
        if (t.x[u] != starX[i] || t.y[u] != starY[i] || t.z[u] != starZ[i] || t.luminosity[u] != luminosity[i])
            return false;
        const char* name = t.names.c_str() + t.nameOffsets[u];
        if (std::strcmp(name, i < namedStarCount ? starNames[i] : "") != 0) return false;
    }
    return true;
}

enum class Form { exported, astronomer };

struct Parsed {
    TableColumns t;
    bool hasHip = false;
};

// The text's stars, or a problem.
bool parseTable(const std::string& text, Parsed& out, Problem& problem) {
    TableColumns& t = out.t;
    const char* p = text.data();
    const char* const end = p + text.size();
    if (text.size() >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;  // a byte-order mark

    long lineNumber = 0;
    LineFields line;
    const std::vector<std::string_view>& fields = line.views;
    std::vector<std::string> header;
    Form form = Form::astronomer;
    // Column positions; -1 when the header has none.
    int cIndex = -1, cName = -1, cX = -1, cY = -1, cZ = -1, cL = -1;
    int cRa = -1, cDec = -1, cPlx = -1, cPc = -1, cLy = -1, cV = -1, cHip = -1, cPmRa = -1, cPmDec = -1;
    std::vector<int64_t> indexLine;  // export form: the line of each index given
    std::vector<StarIndex> order;    // export form: index of each row
    int sunRow = -1;

    const auto fail = [&](const std::string& what) {
        problem.line = lineNumber;
        problem.what = what;
        return false;
    };

    // Room for a row per line, so that the columns do not grow by copying.
    const auto lines = static_cast<size_t>(std::count(p, end, '\n')) + 1;
    const size_t rowsAtMost = std::min(lines, static_cast<size_t>(largestStarTable));
    for (auto* column : {&t.x, &t.y, &t.z, &t.hip}) column->reserve(rowsAtMost);
    t.luminosity.reserve(rowsAtMost);
    t.nameOffsets.reserve(rowsAtMost);

    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (lineEnd == nullptr) lineEnd = end;
        ++lineNumber;
        const char* stop = lineEnd;
        if (stop > p && stop[-1] == '\r') --stop;
        if (static_cast<size_t>(stop - p) > largestTableLine)
            return fail("the line is longer than " + std::to_string(largestTableLine) + " bytes");
        const char* first = p;
        while (first < stop && (*first == ' ' || *first == '\t')) ++first;
        const bool skip = first == stop || *first == '#';
        const char* lineStart = p;
        p = lineEnd < end ? lineEnd + 1 : end;
        if (skip) continue;
        if (std::memchr(lineStart, '\0', static_cast<size_t>(stop - lineStart)) != nullptr)
            return fail("the line holds a NUL byte");

        std::string why;
        if (!splitLine(lineStart, stop, line, why)) return fail(why);

        if (header.empty()) {
            header.assign(fields.begin(), fields.end());
            for (std::string& h : header)
                std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
            for (size_t i = 0; i < header.size(); ++i) {
                for (size_t j = 0; j < i; ++j)
                    if (!header[i].empty() && header[i] == header[j])
                        return fail("the column '" + header[i] + "' is named twice");
            }
            const auto column = [&](const char* n) {
                for (size_t i = 0; i < header.size(); ++i)
                    if (header[i] == n) return static_cast<int>(i);
                return -1;
            };
            cIndex = column("index"), cName = column("name"), cX = column("x"), cY = column("y"), cZ = column("z");
            cL = column("luminosity"), cRa = column("ra"), cDec = column("dec"), cPlx = column("parallax_mas");
            cPc = column("distance_pc"), cLy = column("distance_ly"), cV = column("vmag"), cHip = column("hip");
            cPmRa = column("pm_ra_mas"), cPmDec = column("pm_dec_mas");
            if (cX >= 0 || cY >= 0 || cZ >= 0 || cL >= 0) {
                form = Form::exported;
                for (const auto& [c, n] : {std::pair{cIndex, "index"}, {cX, "x"}, {cY, "y"}, {cZ, "z"}, {cL, "luminosity"}})
                    if (c < 0) return fail(std::string("no column '") + n + "' (the export form needs index, x, y, z, luminosity)");
            } else if (cRa >= 0 || cDec >= 0 || cV >= 0 || cPlx >= 0 || cPc >= 0 || cLy >= 0) {
                form = Form::astronomer;
                for (const auto& [c, n] : {std::pair{cRa, "ra"}, {cDec, "dec"}, {cV, "vmag"}})
                    if (c < 0) return fail(std::string("no column '") + n + "' (the astronomer's form needs ra, dec, vmag and a distance)");
                const int distances = int{cPlx >= 0} + int{cPc >= 0} + int{cLy >= 0};
                if (distances == 0) return fail("no column 'parallax_mas', 'distance_pc' or 'distance_ly'");
                if (distances > 1) return fail("more than one of 'parallax_mas', 'distance_pc', 'distance_ly'");
            } else {
                return fail("no column 'ra' or 'x': the header names neither form's columns");
            }
            out.hasHip = cHip >= 0;
            continue;
        }

        if (fields.size() != header.size())
            return fail(std::to_string(fields.size()) + " fields where the header has " + std::to_string(header.size()));
        if (t.x.size() >= static_cast<size_t>(largestStarTable))
            return fail("more than " + std::to_string(largestStarTable) + " stars");

        // A field as text, for the messages.
        const auto fieldText = [&](int c) { return std::string(fields[static_cast<size_t>(c)]); };
        const auto number = [&](int c, double& v) {
            if (!readTableNumber(fields[static_cast<size_t>(c)], v))
                return fail("'" + header[static_cast<size_t>(c)] + "' is not a number: '" + fieldText(c) + "'");
            if (!std::isfinite(v)) return fail("'" + header[static_cast<size_t>(c)] + "' is not finite");
            return true;
        };
        const auto integer = [&](int c, long long low, long long high, long long& v) {
            if (!readInteger(fields[static_cast<size_t>(c)], low, high, v))
                return fail("'" + header[static_cast<size_t>(c)] + "' is not a whole number from " + std::to_string(low) +
                            " to " + std::to_string(high) + ": '" + fieldText(c) + "'");
            return true;
        };

        std::string_view name = cName >= 0 ? fields[static_cast<size_t>(cName)] : std::string_view();
        if (name.size() > largestStarName)
            return fail("the name is longer than " + std::to_string(largestStarName) + " bytes");
        if (!validUtf8(name)) return fail("the name is not printable UTF-8 text");

        long long hip = 0;
        if (cHip >= 0 && !fields[static_cast<size_t>(cHip)].empty() && !integer(cHip, 1, 2147483647, hip)) return false;

        int32_t xyz[3] = {};
        uint32_t l = 0;
        if (form == Form::exported) {
            long long index = 0, c[3] = {}, lum = 0;
            if (!integer(cIndex, 0, largestStarTable - 1, index)) return false;
            const int axes[3] = {cX, cY, cZ};
            for (int a = 0; a < 3; ++a)
                if (!integer(axes[a], INT32_MIN, INT32_MAX, c[a])) return false;
            if (!integer(cL, 0, UINT32_MAX, lum)) return false;
            for (int a = 0; a < 3; ++a) xyz[a] = static_cast<int32_t>(c[a]);
            l = static_cast<uint32_t>(lum);
            const auto u = static_cast<size_t>(index);
            if (u >= indexLine.size()) indexLine.resize(u + 1, 0);
            if (indexLine[u] != 0)
                return fail("index " + std::to_string(index) + " is given twice (first on line " +
                            std::to_string(indexLine[u]) + ")");
            indexLine[u] = lineNumber;
            order.push_back(static_cast<StarIndex>(index));
            // The export form writes "Anon N" for a star without a name.
            if (name == "Anon " + std::to_string(index)) name = {};
        } else {
            double ra = 0, dec = 0, v = 0, dist = 0, pmRa = 0, pmDec = 0;
            if (!number(cRa, ra) || !number(cDec, dec) || !number(cV, v)) return false;
            if (ra < 0 || ra > 360) return fail("'ra' is outside 0 to 360 degrees: '" + fieldText(cRa) + "'");
            if (dec < -90 || dec > 90) return fail("'dec' is outside -90 to 90 degrees: '" + fieldText(cDec) + "'");
            if (v < -30 || v > 30) return fail("'vmag' is outside -30 to 30: '" + fieldText(cV) + "'");
            if (cPmRa >= 0 && !fields[static_cast<size_t>(cPmRa)].empty() && !number(cPmRa, pmRa)) return false;
            if (cPmDec >= 0 && !fields[static_cast<size_t>(cPmDec)].empty() && !number(cPmDec, pmDec)) return false;
            if (cPlx >= 0) {
                double plx = 0;
                if (!number(cPlx, plx)) return false;
                if (plx <= 0) return fail("'parallax_mas' is not above 0: '" + fieldText(cPlx) + "'");
                dist = lightYearsPerParsec * 1000.0 / plx;
            } else {
                const int c = cPc >= 0 ? cPc : cLy;
                if (!number(c, dist)) return false;
                if (dist < 0) return fail("'" + header[static_cast<size_t>(c)] + "' is below 0: '" + fieldText(c) + "'");
                if (cPc >= 0) dist *= lightYearsPerParsec;
            }
            if (dist > largestDistanceLy)
                return fail("the star is farther than " + std::to_string(static_cast<long>(largestDistanceLy)) + " light-years");
            double u[3];
            directionOf1900(ra, dec, pmRa, pmDec, u);
            for (int a = 0; a < 3; ++a) xyz[a] = static_cast<int32_t>(std::floor(256.0 * dist * u[a] + 0.5));
            l = luminosityOf(v, dist);
            if (dist == 0) xyz[0] = xyz[1] = xyz[2] = 0;
        }
        if (sunRow < 0 && xyz[0] == 0 && xyz[1] == 0 && xyz[2] == 0) sunRow = static_cast<int>(t.x.size());
        t.x.push_back(xyz[0]);
        t.y.push_back(xyz[1]);
        t.z.push_back(xyz[2]);
        t.luminosity.push_back(l);
        t.nameOffsets.push_back(static_cast<uint32_t>(t.names.size()));
        t.names.append(name).push_back('\0');
        t.hip.push_back(static_cast<int32_t>(hip));
    }
    if (header.empty()) {
        lineNumber = 0;
        return fail("the file holds no header row");
    }

    const size_t rows = t.x.size();
    if (form == Form::exported) {
        // Each index from 0 to rows - 1 once: the rows go to their places.
        for (size_t i = 0; i < indexLine.size(); ++i) {
            if (i >= rows && indexLine[i] != 0) {
                lineNumber = static_cast<long>(indexLine[i]);
                return fail("index " + std::to_string(i) + " is beyond the table's " + std::to_string(rows) + " stars");
            }
        }
        TableColumns sorted;
        sorted.x.resize(rows), sorted.y.resize(rows), sorted.z.resize(rows), sorted.luminosity.resize(rows);
        sorted.nameOffsets.resize(rows), sorted.hip.resize(rows);
        std::vector<size_t> rowOf(rows);
        for (size_t r = 0; r < rows; ++r) rowOf[static_cast<size_t>(order[r])] = r;
        for (size_t i = 0; i < rows; ++i) {
            const size_t r = rowOf[i];
            sorted.x[i] = t.x[r], sorted.y[i] = t.y[r], sorted.z[i] = t.z[r], sorted.luminosity[i] = t.luminosity[r];
            sorted.hip[i] = t.hip[r];
            sorted.nameOffsets[i] = static_cast<uint32_t>(sorted.names.size());
            sorted.names.append(t.names.c_str() + t.nameOffsets[r]).push_back('\0');
        }
        if (sunRow >= 0) sunRow = static_cast<int>(order[static_cast<size_t>(sunRow)]);
        t = std::move(sorted);
    }
    if (sunRow < 0) {
        // The Sun is star 0 in every table: added when the file has no star at the origin.
        if (rows + 1 > static_cast<size_t>(largestStarTable)) {
            lineNumber = 0;
            return fail("more than " + std::to_string(largestStarTable) + " stars with the Sun added");
        }
        t.x.insert(t.x.begin(), 0), t.y.insert(t.y.begin(), 0), t.z.insert(t.z.begin(), 0);
        t.luminosity.insert(t.luminosity.begin(), sunLuminosity);
        t.hip.insert(t.hip.begin(), 0);
        for (uint32_t& o : t.nameOffsets) o += 4;
        t.names.insert(0, "Sol", 4);
        t.nameOffsets.insert(t.nameOffsets.begin(), 0);
    } else if (sunRow > 0 && form == Form::astronomer) {
        // The star at the origin becomes star 0, the others keep their order.
        const auto r = static_cast<size_t>(sunRow);
        std::rotate(t.x.begin(), t.x.begin() + static_cast<long>(r), t.x.begin() + static_cast<long>(r) + 1);
        std::rotate(t.y.begin(), t.y.begin() + static_cast<long>(r), t.y.begin() + static_cast<long>(r) + 1);
        std::rotate(t.z.begin(), t.z.begin() + static_cast<long>(r), t.z.begin() + static_cast<long>(r) + 1);
        std::rotate(t.luminosity.begin(), t.luminosity.begin() + static_cast<long>(r),
                    t.luminosity.begin() + static_cast<long>(r) + 1);
        std::rotate(t.hip.begin(), t.hip.begin() + static_cast<long>(r), t.hip.begin() + static_cast<long>(r) + 1);
        std::rotate(t.nameOffsets.begin(), t.nameOffsets.begin() + static_cast<long>(r),
                    t.nameOffsets.begin() + static_cast<long>(r) + 1);
    }
    return true;
}

void pointAtColumns() {
    starCount = static_cast<int32_t>(inUse.x.size());
    starTableX = inUse.x.data();
    starTableY = inUse.y.data();
    starTableZ = inUse.z.data();
    starTableLuminosity = inUse.luminosity.data();
    loadedNames = inUse.names.c_str();
    loadedNameOffsets = inUse.nameOffsets.data();
    loadedPickerList = inUse.picker.data();
    loadedPickerLength = static_cast<int32_t>(inUse.picker.size());
    std::copy(std::begin(inUse.columnStart), std::end(inUse.columnStart), loadedPickerColumnStart);
    std::copy(std::begin(inUse.columnEnd), std::end(inUse.columnEnd), loadedPickerColumnEnd);
}

}  // namespace

bool readTableNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    // Plain decimal numbers only: strtod would also take hex, "nan" and "inf".
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    }
    if (exactDecimal(text, value)) return true;
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

std::string loadStarTableText(const std::string& name, const std::string& text) {
    Parsed parsed;
    Problem problem;
    if (!parseTable(text, parsed, problem)) return name + ":" + std::to_string(problem.line) + ": " + problem.what;
    const uint32_t checksum = checksumOf(parsed.t);
    if (isBuiltInTable(parsed.t)) {
        useBuiltInTable();
    } else {
        buildPicker(parsed.t);
        // Only what the stars need stays: no room to grow, no HIP numbers unless given.
        if (!parsed.hasHip) parsed.t.hip = {};
        for (auto* column : {&parsed.t.x, &parsed.t.y, &parsed.t.z, &parsed.t.hip}) column->shrink_to_fit();
        parsed.t.luminosity.shrink_to_fit();
        parsed.t.nameOffsets.shrink_to_fit();
        parsed.t.names.shrink_to_fit();
        parsed.t.picker.shrink_to_fit();
        inUse = std::move(parsed.t);
        pointAtColumns();
        loadedHip = inUse.hip.empty() ? nullptr : inUse.hip.data();
        builtInTableInUse = 0;
    }
    starTableSource = name;
    starTableChecksum = checksum;
    return "";
}

std::string loadStarTable(const std::string& path) {
    std::string text, why;
    if (!readFileBytes(path, text, why)) return path + ":0: " + why;
    return loadStarTableText(path, text);
}

void useBuiltInTable() {
    inUse = TableColumns{};
    starCount = catalogStarCount;
    starTableX = starX;
    starTableY = starY;
    starTableZ = starZ;
    starTableLuminosity = luminosity;
    builtInTableInUse = 1;
    loadedNames = nullptr;
    loadedNameOffsets = nullptr;
    loadedHip = nullptr;
    loadedPickerList = nullptr;
    loadedPickerLength = 0;
    starTableSource = "built-in";
    starTableChecksum = builtInChecksum();
}

size_t starTableNameBytes() { return builtInTableInUse != 0 ? 0 : inUse.names.size(); }
