// The built-in star catalogue: the rules its tables keep, the given rows,
// the accessors, the picker list and the CSV listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_measured.h"

namespace {

double distanceLy(int i) {
    const double x = starX[i], y = starY[i], z = starZ[i];
    return std::sqrt(x * x + y * y + z * z) / 256.0;
}

double absMag(int i) {
    return absoluteMagnitude(static_cast<StarIndex>(i));
}

double appMag(int i) {
    return apparentMagnitudeFromSun(static_cast<StarIndex>(i));
}

std::string name(int i) {
    return i < namedStarCount ? starNames[i] : "Anon " + std::to_string(i);
}

std::vector<int> column(int c) {
    std::vector<int> out;
    for (int p = pickerColumnStart[c]; p < pickerColumnEnd[c]; ++p) out.push_back(pickerList[p]);
    return out;
}

std::vector<std::string> names(const std::vector<int>& indices, size_t count) {
    std::vector<std::string> out;
    for (size_t k = 0; k < count && k < indices.size(); ++k) out.push_back(name(indices[k]));
    return out;
}

// First index in [first, last) where f(i) > f(i + 1) + slack, or -1.
int firstDescent(int first, int last, const std::function<double(int)>& f, double slack) {
    for (int i = first; i < last; ++i)
        if (f(i) > f(i + 1) + slack) return i;
    return -1;
}

// Distances shown with two decimals: equal catalogue distances may differ in
// the last rounded coordinate.
constexpr double distanceSlack = 0.01;

struct Rule {
    const char* text;
    std::function<std::string()> check;  // empty when the rule holds
};

std::string failIf(bool broken, const std::string& detail) {
    return broken ? detail : std::string();
}

TEST(CatalogTables, KeepEveryRule) {
    const std::vector<Rule> rules = {
        {"X ends with the marker 65535 after the last star",
         [] { return failIf(starX[catalogStarCount] != 65535, std::to_string(starX[catalogStarCount])); }},
        {"no star has X = 65535",
         [] {
             for (int i = 0; i < catalogStarCount; ++i)
                 if (starX[i] == catalogEndMarker) return "star " + std::to_string(i);
             return std::string();
         }},
        {"the Sun is star 0 at the origin, L 122141, named Sol",
         [] {
             return failIf(starX[0] != 0 || starY[0] != 0 || starZ[0] != 0 || luminosity[0] != 122141u ||
                               std::string(starNames[0]) != "Sol",
                           "star 0");
         }},
        {"no coordinate beyond 1660256 in magnitude",
         [] {
             for (int i = 0; i < catalogStarCount; ++i)
                 for (int32_t c : {starX[i], starY[i], starZ[i]})
                     if (c > 1660256 || c < -1660256) return "star " + std::to_string(i);
             return std::string();
         }},
        // The given rows Mimosa and Gam Phe, the three untabulated slots, and
        // the tabulated stars whose V at their measured distance is beyond 32
        // bits: Rigel, Deneb, Alnilam, Aludra, Arneb.
        {"exactly stars 11, 22, 23, 34, 35, 40, 102, 2354, 7758, 7778 are saturated",
         [] {
             std::vector<int> expected = {11, 22, 23, 34, 35, 40, 102, 2354, 7758, 7778};
             std::vector<int> got;
             for (int i = 0; i < catalogStarCount; ++i)
                 if (luminosity[i] == saturatedLuminosity) got.push_back(i);
             return failIf(got != expected, std::to_string(got.size()) + " saturated");
         }},
        {"every L is at least 1",
         [] {
             for (int i = 0; i < catalogStarCount; ++i)
                 if (luminosity[i] == 0) return "star " + std::to_string(i);
             return std::string();
         }},
        {"names 0-3002 have 1-16 characters of letters, digits, space and ' $ + - /",
         [] {
             for (int i = 0; i < namedStarCount - 1; ++i) {
                 const std::string n = starNames[i];
                 if (n.empty() || n.size() > 16 ||
                     n.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 '$+-/") !=
                         std::string::npos)
                     return "star " + std::to_string(i) + " \"" + n + "\"";
             }
             return std::string();
         }},
        {"star 3003's name is empty", [] { return failIf(starNames[3003][0] != '\0', starNames[3003]); }},
        {"stars 1-53 are the famous stars in order",
         [] {
             const std::vector<std::string> famous = {
                 "Alpha Centauri", "Tau Ceti", "Epsilon Eridani", "Epsilon Indi", "Polaris", "Sirius",
                 "Canopus", "Arcturus", "Vega", "Capella", "Rigel", "Procyon", "Achernar", "Betelgeuse",
                 "Hadar", "Altair", "Aldebaran", "Antares", "Spica", "Pollux", "Fomalhaut", "Deneb",
                 "Mimosa", "Acrux", "Regulus", "Adhara", "Castor", "Gacrux", "Shaula", "Bellatrix", "Sadr",
                 "Phact", "Mekbuda", "Alnilam", "Aludra", "Rasalgethi", "Pherkad", "Lesath", "Furud",
                 "Arneb", "Menkar", "Algenib", "Zubeneschamali", "Graffias", "Rastaban", "Sadalsuud",
                 "Alioth", "Nunki", "Almach", "Enif", "Sheliak", "Mirfak", "Alcyone"};
             for (int i = 1; i <= 53; ++i)
                 if (starNames[i] != famous[i - 1]) return "star " + std::to_string(i) + " " + starNames[i];
             return std::string();
         }},
        {"stars 102-107 are the luminous stars in order",
         [] {
             const char* luminous[] = {"Gam Phe", "Zet Oph", "Kap Cep", "Xi Pup", "Tau2 Lup", "Iot Tel"};
             for (int i = 102; i <= 107; ++i)
                 if (std::string(starNames[i]) != luminous[i - 102]) return "star " + std::to_string(i);
             return std::string();
         }},
        {"stars 54-101 nearest first, 36 Oph at 75",
         [] {
             const int at = firstDescent(54, 101, distanceLy, distanceSlack);
             return failIf(at >= 0 || std::string(starNames[75]) != "36 Oph", "at " + std::to_string(at));
         }},
        {"stars 117-256 brightest first as seen from the Sun",
         [] {
             const int at = firstDescent(117, 256, appMag, 0.01);
             return failIf(at >= 0, "at " + std::to_string(at));
         }},
        {"stars 257-1869 most luminous first, absolute magnitude -6.0 to 6.0",
         [] {
             const int at = firstDescent(257, 1869, absMag, 0.0);
             return failIf(at >= 0 || absMag(257) < -6.0 || absMag(1869) > 6.0,
                           "at " + std::to_string(at));
         }},
        {"the runs from 1870 on go by increasing distance",
         [] {
             for (auto [first, last] : {std::pair{1870, 2035}, {2036, 2354}, {2355, 3002}, {3005, 5564}, {5565, 7779}}) {
                 const int at = firstDescent(first, last, distanceLy, distanceSlack);
                 if (at >= 0) return "at " + std::to_string(at);
             }
             return std::string();
         }},
    };
    for (const Rule& rule : rules) EXPECT_EQ(rule.check(), "") << rule.text;
}

TEST(CatalogTables, TellingRowsAreAsGiven) {
    struct Row {
        int index;
        const char* name;
        int32_t x, y, z;
        uint32_t lum;
        double distance, absMag, appMag;
    };
    const Row rows[] = {
        {0, "Sol", 0, 0, 0, 122141u, 0.0, 4.85, -26.72},
        {1, "Alpha Centauri", -432, -340, -969, 191381u, 4.35, 4.362, -0.01},
        {2, "Tau Ceti", 2569, 1190, -837, 52954u, 11.53, 5.757, 3.50},
        {5, "Polaris", 6428, 2425, 321069, 2448582273u, 1254.46, -5.9, 2.03},
        {6, "Sirius", -372, 2071, -626, 2822336u, 8.58, 1.44, -1.46},
        {12, "Procyon", -1159, 2663, 279, 915213u, 11.40, 2.663, 0.38},
        {23, "Mimosa", -210569, -38906, -358386, 4294967000u, 1630.80, -7.24, 1.25},
        {54, "Proxima Centauri", -409, -294, -957, 6u, 4.22, 15.62, 11.18},
        {55, "Barnards star", -47, -1522, 118, 54u, 5.97, 13.24, 9.55},
        {102, "Gam Phe", 937186, 359858, -963732, 4294967000u, 5436.00, -7.69, 3.42},
        {3003, "", 1928, -10016, 13222, 38u, 65.23, 13.62, 15.12},
        {3004, "Anon 3004", 9707, -12008, -6447, 5843u, 65.36, 8.15, 9.66},
        {7779, "Anon 7779", 1201570, -120992, 1153380, 3880801u, 6523.20, 1.09, 12.60},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        const auto i = static_cast<StarIndex>(r.index);
        EXPECT_EQ(name(r.index), r.name);
        const CatalogPosition p = starPosition(i);
        EXPECT_EQ(p.x, r.x);
        EXPECT_EQ(p.y, r.y);
        EXPECT_EQ(p.z, r.z);
        EXPECT_EQ(starLuminosity(i), r.lum);
        EXPECT_NEAR(distanceLy(r.index), r.distance, 0.005);
        EXPECT_NEAR(absoluteMagnitude(i), r.absMag, 0.0051);
        EXPECT_NEAR(apparentMagnitudeFromSun(i), r.appMag, 0.005);
    }
}

// L as the catalogue computes it from V and the distance in light-years.
double expectedLuminosity(double v, double distance) {
    const double m = v + 5.0 - 5.0 * std::log10(distance / 3.2616);
    return 3.2616 * 3.2616 * std::pow(10.0, 0.4 * (15.0 - m));
}

// The tabulated stars outside the given rows stand at their measured
// distances, and their L gives their measured V: the status lines show the
// table's magnitudes, everything else the star's own light.
TEST(CatalogAstronomy, TabulatedStarsStandAtTheirMeasuredPlaces) {
    std::set<int> seen;
    for (const MeasuredStar& m : measuredTabulatedStars) {
        SCOPED_TRACE(name(m.index));
        seen.insert(m.index);
        const double measured = 3261.6 / m.parallaxMas;
        const double allowed = std::min(m.parallaxErrorMas / m.parallaxMas, 0.05);
        EXPECT_LE(std::fabs(distanceLy(m.index) / measured - 1.0), allowed) << distanceLy(m.index) << " ly";
        const double lum = expectedLuminosity(m.v, distanceLy(m.index));
        if (lum >= double(saturatedLuminosity)) {
            EXPECT_EQ(luminosity[m.index], saturatedLuminosity);
        } else {
            EXPECT_NE(luminosity[m.index], saturatedLuminosity);
            const double fromL = 10.0 - 2.5 * std::log10(double(luminosity[m.index]) /
                                                          (distanceLy(m.index) * distanceLy(m.index)));
            EXPECT_NEAR(fromL, m.v, 0.15);
        }
    }
    // Every tabulated star but the given rows 1, 2, 5, 6, 12, 23 and 102.
    for (int i = 1; i <= 107; ++i) {
        const bool tabulated = i <= 53 || i >= 102;
        const bool given = i == 1 || i == 2 || i == 5 || i == 6 || i == 12 || i == 23 || i == 102;
        EXPECT_EQ(seen.count(i) == 1, tabulated && !given) << i;
    }
    // Published distances of a few well-known members (light-years).
    struct Known {
        int index;
        double distance;
    };
    for (Known k : {Known{47, 82.6}, Known{8, 36.7}, Known{7, 310}, Known{11, 860}, Known{18, 550},
                    Known{32, 261}, Known{106, 314}}) {
        EXPECT_NEAR(distanceLy(k.index) / k.distance, 1.0, 0.03) << name(k.index);
    }
}

int namedIndex(const std::string& wanted) {
    int found = -1;
    for (int i = 0; i < namedStarCount; ++i)
        if (wanted == starNames[i]) {
            if (found >= 0) return -2;  // not unique
            found = i;
        }
    return found;
}

// The nearby stars of the hand table, with Ross 248, stand where their
// parallaxes put them, with the brightness their V gives there; the given
// far row in Ross 248's direction does not replace it.
TEST(CatalogAstronomy, NearbyStarsStandAtTheirRealPlaces) {
    struct Case {
        const char* name;
        double parallaxMas;
        double v;
    };
    const Case cases[] = {
        {"Wolf 359", 415.18, 13.507},   {"Luyten 726-8", 373.70, 11.99}, {"G 051-015", 279.24, 14.81},
        {"L789-6", 293.6, 12.87},       {"GJ 1061", 272.16, 13.03},      {"Teegarden's star", 261.01, 15.13},
        {"GJ 388", 201.41, 9.32},       {"Wolf 424", 226.97, 12.5},      {"L 1159-16", 223.73, 12.298},
        {"LHS 292", 219.30, 15.78},     {"GJ 1245", 214.57, 12.92},      {"GJ 1002", 206.35, 13.837},
        {"LHS 288", 207.04, 13.9},      {"Ross 248", 316.48, 12.29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int i = namedIndex(c.name);
        ASSERT_GE(i, 0) << "missing or named twice";
        // The parallax to the catalogue's 0.1 mas.
        const double distance = 3261.6 / (std::round(c.parallaxMas * 10.0) / 10.0);
        EXPECT_NEAR(distanceLy(i), distance, 0.005);
        const double lum = expectedLuminosity(c.v, distanceLy(i));
        EXPECT_NEAR(double(luminosity[i]), lum, 0.5 + 0.002 * lum);
    }
    // The given far row in Ross 248's direction stays as given.
    EXPECT_NEAR(distanceLy(7779), 6523.2, 0.01);
}

// HIP 102119 lies in the direction of the given row 3004 but nearer, by its
// parallax of 41.39 mas: it stands there as well.
TEST(CatalogAstronomy, GivenRowStarKeepsItsRealPlace) {
    const double gx = starX[3004], gy = starY[3004], gz = starZ[3004];
    const double g = std::sqrt(gx * gx + gy * gy + gz * gz);
    int found = -1;
    for (int i = 0; i < catalogStarCount; ++i) {
        if (i == 3004) continue;
        const double cosAngle = (starX[i] * gx + starY[i] * gy + starZ[i] * gz) / (distanceLy(i) * 256.0 * g);
        if (distanceLy(i) > 1.0 && cosAngle > std::cos(0.05 * 3.14159265358979 / 180.0)) found = i;
    }
    ASSERT_GE(found, 0);
    EXPECT_NEAR(distanceLy(found), 3261.6 / 41.4, 0.01);
}

TEST(CatalogAccessors, AbsoluteMagnitudeTakesTheTablesFirst) {
    struct Case {
        StarIndex index;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {0, 4.85, 0.0},       // headline table
        {8, 0.3, 0.0},        // Arcturus: the table, not the -0.31 that L gives
        {53, -3.06, 0.0},     // last of the headline table
        {102, -7.69, 0.0},    // luminous table
        {107, -6.6, 0.0},
        {2354, -6.515, 0.0005},  // saturated L through the formula
        {54, 15.622, 0.0005},    // Proxima, L = 6
    };
    for (const Case& c : cases) EXPECT_NEAR(absoluteMagnitude(c.index), c.expected, c.tolerance) << c.index;
    // Between the two tables and after them, L decides.
    for (StarIndex i : {StarIndex{55}, StarIndex{101}, StarIndex{108}, StarIndex{7779}}) {
        const double fromL = 15.0 - 5.0 * std::log10(std::sqrt(double(luminosity[i])) / 3.2616);
        EXPECT_DOUBLE_EQ(absoluteMagnitude(i), fromL) << i;
    }
    // Arcturus: its L, from its measured V and distance, gives about -0.31.
    const double arcturusFromL = 15.0 - 5.0 * std::log10(std::sqrt(double(luminosity[8])) / 3.2616);
    EXPECT_NEAR(arcturusFromL, -0.31, 0.05);
    // Mimosa's saturated L alone would give -6.515; the table's -7.24 counts.
    const double mimosaFromL = 15.0 - 5.0 * std::log10(std::sqrt(double(luminosity[23])) / 3.2616);
    EXPECT_GT(std::fabs(mimosaFromL - absoluteMagnitude(23)), 0.3);
}

TEST(CatalogAccessors, LookupsReadTheTables) {
    EXPECT_TRUE(isNamed(3003));
    EXPECT_STREQ(starName(3003), "");
    EXPECT_FALSE(isNamed(3004));
    EXPECT_TRUE(isNamed(0));
    EXPECT_STREQ(starName(6), "Sirius");
    for (StarIndex i : {StarIndex{0}, StarIndex{1234}, StarIndex{7779}}) {
        const CatalogPosition p = starPosition(i);
        EXPECT_EQ(p.x, starX[i]);
        EXPECT_EQ(p.y, starY[i]);
        EXPECT_EQ(p.z, starZ[i]);
        EXPECT_EQ(starLuminosity(i), luminosity[i]);
    }
    for (int p : {0, 493, 3408, 3471}) EXPECT_EQ(pickerEntry(p), pickerList[p]);
    const int16_t starts[] = {0, 493, 769, 2484, 2908};
    const int16_t ends[] = {434, 710, 2425, 2849, 3409};
    for (int c = 0; c < pickerColumnCount; ++c) {
        EXPECT_EQ(pickerColumn(c).start, starts[c]);
        EXPECT_EQ(pickerColumn(c).end, ends[c]);
    }
    // The Sun seen from the Sun: one astronomical unit away, not zero.
    EXPECT_NEAR(apparentMagnitudeFromSun(0), -26.72, 0.005);
}

TEST(CatalogPicker, ColumnsFillersAndZerosSitWhereThePickerExpectsThem) {
    for (int c = 0; c < pickerColumnCount; ++c) {
        SCOPED_TRACE(c);
        for (int p = pickerColumnEnd[c]; p < pickerColumnEnd[c] + 59; ++p) EXPECT_EQ(pickerList[p], 3003) << p;
        const int next = c + 1 < pickerColumnCount ? pickerColumnStart[c + 1] : 3468;
        EXPECT_EQ(pickerColumnEnd[c] + 59, next);
        const std::vector<int> entries = column(c);
        EXPECT_EQ(std::set<int>(entries.begin(), entries.end()).size(), entries.size()) << "repeated index";
        for (int s : entries) {
            EXPECT_NE(s, 3003);
            EXPECT_GE(s, 0);
            if (c < 4) {
                EXPECT_LT(s, 3003) << "only the nearest column lists unnamed stars";
            }
        }
    }
    for (int p = 3468; p < pickerListLength; ++p) EXPECT_EQ(pickerList[p], 0);
    const std::vector<int> nearest = column(4);
    EXPECT_EQ(std::count_if(nearest.begin(), nearest.end(), [](int s) { return s > 3003; }), 50);
    EXPECT_EQ(nearest.back(), 2537);
    EXPECT_EQ(pickerList[3408], 2537);
}

TEST(CatalogPicker, ColumnsKeepTheirOrders) {
    const std::vector<int> brightest = column(0), proper = column(1), designations = column(2),
                           luminous = column(3), nearest = column(4);

    EXPECT_EQ(names(brightest, 9),
              (std::vector<std::string>{"Sol", "Sirius", "Canopus", "Arcturus", "Alpha Centauri", "Vega", "Capella",
                                        "Rigel", "Procyon"}));
    // Ordered by observed magnitude; away from the tabulated and saturated
    // stars that is the magnitude the tables give.
    double previous = -30.0;
    for (int s : brightest) {
        if (s <= 53 || (s >= 102 && s <= 107) || luminosity[s] == saturatedLuminosity) continue;
        EXPECT_GE(appMag(s), previous - 0.02) << name(s);
        previous = appMag(s);
    }
    EXPECT_LE(previous, 4.0);

    EXPECT_EQ(proper.front(), 75);
    EXPECT_EQ(names(proper, 5), (std::vector<std::string>{"36 Oph", "61 Cygni", "70 Oph", "82 Eri", "Acamar"}));
    EXPECT_EQ(name(proper.back()), "van Maanen 2");
    EXPECT_TRUE(std::is_sorted(proper.begin(), proper.end(),
                               [](int a, int b) { return std::strcmp(starNames[a], starNames[b]) < 0; }));

    // Letter designations in character-code order, then Flamsteed numbers by
    // number, then the variable-star names in character-code order.
    auto group = [](int s) {
        const std::string n = starNames[s];
        if (std::isdigit(static_cast<unsigned char>(n[0]))) return 1;
        const std::string first = n.substr(0, n.find(' '));
        const std::string stem = first.substr(0, first.find_first_of("0123456789"));
        static const std::set<std::string> greek = {"Alp", "Bet", "Gam", "Del", "Eps", "Zet", "Eta", "The",
                                                    "Iot", "Kap", "Lam", "Mu",  "Nu",  "Xi",  "Omi", "Pi",
                                                    "Rho", "Sig", "Tau", "Ups", "Phi", "Chi", "Psi", "Ome"};
        if (greek.count(stem) || (stem.size() == 1 && std::islower(static_cast<unsigned char>(stem[0]))) ||
            n == "Alpha Centauri" || n == "Proxima Centauri")
            return 0;
        return 2;
    };
    auto before = [&](int a, int b) {
        const int ga = group(a), gb = group(b);
        if (ga != gb) return ga < gb;
        if (ga == 1) return std::atoi(starNames[a]) < std::atoi(starNames[b]);
        return std::strcmp(starNames[a], starNames[b]) < 0;
    };
    for (size_t k = 0; k + 1 < designations.size(); ++k)
        EXPECT_FALSE(before(designations[k + 1], designations[k])) << name(designations[k]) << " / "
                                                                   << name(designations[k + 1]);
    EXPECT_NE(std::find(designations.begin(), designations.end(), 1), designations.end());
    EXPECT_NE(std::find(designations.begin(), designations.end(), 54), designations.end());

    EXPECT_EQ(names(luminous, 7),
              (std::vector<std::string>{"Sadr", "Phact", "Gam Phe", "Zet Oph", "Mekbuda", "Alnilam", "Mimosa"}));
    for (size_t k = 0; k + 1 < luminous.size(); ++k)
        EXPECT_LE(absMag(luminous[k]), absMag(luminous[k + 1])) << k;

    EXPECT_EQ(names(nearest, 7), (std::vector<std::string>{"Sol", "Proxima Centauri", "Alpha Centauri",
                                                           "Barnards star", "Wolf 359", "Lalande 21185", "Sirius"}));
    for (size_t k = 0; k + 1 < nearest.size(); ++k)
        EXPECT_LE(distanceLy(nearest[k]), distanceLy(nearest[k + 1])) << k;
    // The column is complete: no star left out is nearer than its last entry.
    const std::set<int> listed(nearest.begin(), nearest.end());
    for (int i = 0; i < catalogStarCount; ++i)
        if (!listed.count(i)) {
            EXPECT_GT(distanceLy(i), distanceLy(nearest.back())) << i;
        }
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) out.push_back(field);
    if (!line.empty() && line.back() == ',') out.push_back("");
    return out;
}

TEST(CatalogCsv, ListsEveryStarAsTheTablesHaveIt) {
    testing::internal::CaptureStdout();
    printCatalogCsv();
    const std::string text = testing::internal::GetCapturedStdout();
    std::stringstream in(text);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "index,name,x,y,z,luminosity,distance_ly,absolute_magnitude,apparent_magnitude");
    int rows = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = split(line);
        ASSERT_EQ(f.size(), 9u) << line;
        const int i = std::stoi(f[0]);
        ASSERT_EQ(i, rows) << line;
        const auto s = static_cast<StarIndex>(i);
        EXPECT_EQ(f[1], name(i));
        EXPECT_EQ(std::stol(f[2]), starX[i]);
        EXPECT_EQ(std::stol(f[3]), starY[i]);
        EXPECT_EQ(std::stol(f[4]), starZ[i]);
        EXPECT_EQ(std::stoul(f[5]), luminosity[i]);
        EXPECT_NEAR(std::stod(f[6]), distanceLy(i), 0.00005 + 1e-9);
        EXPECT_NEAR(std::stod(f[7]), absoluteMagnitude(s), 0.0005 + 1e-9);
        EXPECT_NEAR(std::stod(f[8]), apparentMagnitudeFromSun(s), 0.0005 + 1e-9);
        ++rows;
    }
    EXPECT_EQ(rows, catalogStarCount);
    EXPECT_NE(text.find("\n3003,,1928,-10016,13222,38,65.2"), std::string::npos);
    EXPECT_NE(text.find("\n3004,Anon 3004,9707,"), std::string::npos);
    EXPECT_NE(text.find("\n0,Sol,0,0,0,122141,0.0000,4.850,-26.72"), std::string::npos);
}

}  // namespace
