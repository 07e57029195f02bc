// The built-in star catalogue: read-only tables and their accessors.
#pragma once
#include <cstdint>

using StarIndex = int16_t;       // 0..7779, 0 is the Sun
constexpr StarIndex noStar = -1; // 0xFFFF: an empty slot

constexpr int catalogStarCount = 7780;
constexpr int namedStarCount = 3004;       // stars 0..3003 have a stored name
constexpr int pickerListLength = 3472;
constexpr int pickerColumnCount = 5;
constexpr uint32_t saturatedLuminosity = 4294967000u;
constexpr int32_t catalogEndMarker = 65535;  // starX[7780]

// Catalogue units: 1/256 light-year, the Sun at the origin.
extern const int32_t starX[catalogStarCount + 1];  // + the end marker
extern const int32_t starY[catalogStarCount];
extern const int32_t starZ[catalogStarCount];
extern const uint32_t luminosity[catalogStarCount];
extern const char* const starNames[namedStarCount];
// Each star's Hipparcos number, 0 for none: the key the figures join by.
extern const int32_t builtInHip[catalogStarCount];
extern const double headlineAbsMag[54];
extern const double luminousAbsMag[6];
extern const int16_t pickerList[pickerListLength];
extern const int16_t pickerColumnStart[pickerColumnCount];
extern const int16_t pickerColumnEnd[pickerColumnCount];

struct CatalogPosition { int32_t x, y, z; };
struct PickerColumnRange { int16_t start, end; };

CatalogPosition starPosition(StarIndex i);
uint32_t starLuminosity(StarIndex i);
const char* starName(StarIndex i);     // i in 0..3003
bool isNamed(StarIndex i);             // i <= 3003
double absoluteMagnitude(StarIndex i);
int16_t pickerEntry(int position);
PickerColumnRange pickerColumn(int column);

// Apparent magnitude of star i seen from the Sun's position (distance floored
// at one astronomical unit).
double apparentMagnitudeFromSun(StarIndex i);
// Writes the catalogue as CSV to standard output (vicinoscope --catalog-csv).
void printCatalogCsv();
