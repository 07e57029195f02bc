// Accessors of the built-in star catalogue. The tables themselves are in the
// generated catalog_data.cpp.
#include "catalog/catalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double lightYearsPerParsec = 3.2616;
// The Sun seen from its own position: never closer than one astronomical unit.
constexpr double oneAuInLightYears = 1.0 / 63279.5;

double distanceFromSunLy(StarIndex i) {
    const double x = starX[i];
    const double y = starY[i];
    const double z = starZ[i];
    return std::sqrt(x * x + y * y + z * z) / 256.0;
}

}  // namespace

CatalogPosition starPosition(StarIndex i) {
    return CatalogPosition{starX[i], starY[i], starZ[i]};
}

uint32_t starLuminosity(StarIndex i) {
    return luminosity[i];
}

const char* starName(StarIndex i) {
    return starNames[i];
}

bool isNamed(StarIndex i) {
    return i <= namedStarCount - 1;
}

double absoluteMagnitude(StarIndex i) {
    if (i <= 53) return headlineAbsMag[i];
    if (i >= 102 && i <= 107) return luminousAbsMag[i - 102];
    // The tables take precedence; elsewhere L is the square of the distance
    // at which the star shows magnitude 10.
    const double lum = static_cast<double>(luminosity[i]);
    return 15.0 - 5.0 * std::log10(std::sqrt(lum) / lightYearsPerParsec);
}

int16_t pickerEntry(int position) {
    return pickerList[position];
}

PickerColumnRange pickerColumn(int column) {
    return PickerColumnRange{pickerColumnStart[column], pickerColumnEnd[column]};
}

double apparentMagnitudeFromSun(StarIndex i) {
    const double d = std::max(distanceFromSunLy(i), oneAuInLightYears);
    return absoluteMagnitude(i) + 5.0 * std::log10(d / lightYearsPerParsec) - 5.0;
}

void printCatalogCsv() {
    std::printf("index,name,x,y,z,luminosity,distance_ly,absolute_magnitude,apparent_magnitude\n");
    for (int i = 0; i < catalogStarCount; ++i) {
        const auto s = static_cast<StarIndex>(i);
        // Stored names up to 3003 (whose name is empty); "Anon N" after it.
        char anon[16];
        std::snprintf(anon, sizeof anon, "Anon %d", i);
        const char* name = isNamed(s) ? starNames[i] : anon;
        std::printf("%d,%s,%d,%d,%d,%u,%.4f,%.3f,%.3f\n", i, name, static_cast<int>(starX[i]),
                    static_cast<int>(starY[i]), static_cast<int>(starZ[i]),
                    static_cast<unsigned>(luminosity[i]), distanceFromSunLy(s),
                    absoluteMagnitude(s), apparentMagnitudeFromSun(s));
    }
}
