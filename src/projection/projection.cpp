// Star projection. The 386 path is exact integer and fixed-point arithmetic:
// every wrap, truncation and shift below is part of the picture, so sums
// that may wrap are done in unsigned 32-bit and converted back.
#include "projection/projection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "display/video_modes.h"
#include "geometry/view_state.h"

uint16_t cpuIs386 = 0;
uint16_t drawnStarCount = catalogStarCount;

int32_t cameraUnits[3] = {0, 0, 0};
int16_t frameFixed[9] = {};
double frameCopy[9] = {};

int16_t* starDirection = nullptr;
uint32_t* starDistanceSq = nullptr;
int16_t* screenX = nullptr;
int16_t* screenY = nullptr;
uint8_t* starClass = nullptr;
uint32_t* invSqrtTable = nullptr;

uint8_t candidateFlags[candidateFlagCount] = {};
StarIndex nearestStars[4] = {noStar, noStar, noStar, noStar};
uint64_t nearestDistSq[4] = {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX};
StarIndex centreStar = noStar;
StarIndex centreStarSecond = noStar;

namespace {

// Stars fainter than magnitude 10 still count as visible within 8 ly.
constexpr uint32_t luminosityFloor = 64;
// Squared distance (ly^2) up to which a star is "very close".
constexpr uint32_t veryCloseDistSq = 16;
constexpr uint32_t fixedOne = 32760;  // 1.0 in the frame's 16-bit fixed point

inline int32_t wrap32(uint32_t v) { return static_cast<int32_t>(v); }
inline int32_t sub32(int32_t a, int32_t b) {
    return wrap32(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t mul32(int32_t a, int32_t b) {
    return wrap32(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t add32(int32_t a, int32_t b) {
    return wrap32(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// a.F as a signed 32-bit sum of 16 x 16-bit products.
inline int32_t dot16(const int16_t* v, const int16_t* axis) {
    return add32(add32(mul32(v[0], axis[0]), mul32(v[1], axis[1])), mul32(v[2], axis[2]));
}

// Truncation toward zero; out-of-range values (a camera millions of
// light-years away) saturate instead of being undefined.
inline int32_t truncateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
inline int16_t toFixed(double component) {
    const int32_t v = truncateToInt32(component * fixedOne);
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
// Truncated to a 64-bit integer, low 32 bits kept.
inline uint32_t truncateLow32(double v) {
    if (!(v > -9.2233720368547758e18 && v < 9.2233720368547758e18)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

inline uint32_t floorLuminosity(uint32_t l) { return l < luminosityFloor ? luminosityFloor : l; }

inline uint64_t squaredLength(int32_t dx, int32_t dy, int32_t dz) {
    return static_cast<uint64_t>(int64_t{dx} * dx) + static_cast<uint64_t>(int64_t{dy} * dy) +
           static_cast<uint64_t>(int64_t{dz} * dz);
}

// Slightly below 2^31 / sqrt(d): the table entry two past the normalised
// index keeps every |component x k| below 2^31.
inline uint32_t inverseLength(uint64_t d) {
    unsigned shift = 0;
    while (d >= (uint64_t{1} << 32)) {
        d >>= 2;
        ++shift;
    }
    uint32_t m = static_cast<uint32_t>(d >> 8);
    if (m >= 4096) {
        do {
            m >>= 2;
            ++shift;
        } while (m > 4096);
    }
    return invSqrtTable[m + 2] >> shift;
}

// component x k as a signed 32-bit value, divided by 65536 rounding half up.
inline int16_t directionComponent(int32_t delta, uint32_t k) {
    const uint32_t p = static_cast<uint32_t>(delta) * k;
    return static_cast<int16_t>((wrap32(p) >> 16) + static_cast<int32_t>((p >> 15) & 1));
}

inline uint8_t brightnessClass(uint32_t l, uint32_t distSq) {
    const uint32_t q = l / distSq;
    if (q < 30) return 1;
    if (q < 100) return 2;
    if (q < 232) return 3;
    if (q < 600) return 4;
    if (q < 1550) return 5;
    if (q < 3500) return 6;
    return 7;
}

// 16384 x (1 + (1 - cos)^2) from the forward component, about 16384 x cos.
inline int32_t wideAngleGain(int32_t fz) {
    const int32_t h = fz >> 16;
    const int32_t w = static_cast<int16_t>(16383 - h);  // a 16-bit word
    return ((w * w) >> 14) + 16383;
}

// Screen coordinate along one axis; 16-bit, so a negative one reads as a
// large unsigned value and fails the bound like any other off-screen one.
inline uint16_t screenCoordinate(const int16_t* dir, const int16_t* axis, int32_t gain, int16_t scale,
                                 int16_t centre) {
    const int32_t r = add32(dot16(dir, axis), 32768) >> 16;
    const int32_t t = (scale * r) >> 16;
    const int32_t offset = add32(t * gain, 32768) >> 16;
    return static_cast<uint16_t>(offset + centre);
}

inline void resetNearest() {
    for (int k = 0; k < 4; ++k) {
        nearestStars[k] = noStar;
        nearestDistSq[k] = UINT64_MAX;
    }
}

inline bool inIntegerCentreBox(uint16_t x, uint16_t y) {
    const int32_t row = static_cast<int16_t>(y);
    return x >= 318 && x <= 321 && row >= screenCentreY - 2 && row <= screenCentreY + 1;
}

inline int floatStarCount() { return std::min<int>(drawnStarCount, catalogStarCount); }

void recomputeInteger() {
    resetNearest();
    const int32_t cx = cameraUnits[0], cy = cameraUnits[1], cz = cameraUnits[2];
    for (int i = 0; i < catalogStarCount; ++i) {
        const int32_t dx = sub32(starX[i], cx);
        const int32_t dy = sub32(starY[i], cy);
        const int32_t dz = sub32(starZ[i], cz);
        const uint64_t d = squaredLength(dx, dy, dz);
        if (d < nearestDistSq[3]) insertNearest(static_cast<StarIndex>(i), d);
        starDistanceSq[i] = static_cast<uint32_t>(d >> 16);
        const uint32_t k = inverseLength(d);
        int16_t* dir = starDirection + 3 * i;
        dir[0] = directionComponent(dx, k);
        dir[1] = directionComponent(dy, k);
        dir[2] = directionComponent(dz, k);
    }
}

void recomputeFloat() {
    resetNearest();
    double nearest[4] = {1e308, 1e308, 1e308, 1e308};
    const int count = floatStarCount();
    for (int i = 0; i < count; ++i) {
        const StarIndex star = static_cast<StarIndex>(i);
        const Point rel = fromStar(star) - cameraPosition;
        const double dSq = rel.x * rel.x + rel.y * rel.y + rel.z * rel.z;
        const double d = std::sqrt(dSq);

        // Strict compares: of two stars at one distance the lower index stays ahead.
        int place = 4;
        if (d < nearest[0]) place = 0;
        else if (d < nearest[1]) place = 1;
        else if (d < nearest[2]) place = 2;
        else if (d < nearest[3]) place = 3;
        if (place < 4) {
            for (int k = 3; k > place; --k) {
                nearest[k] = nearest[k - 1];
                nearestStars[k] = nearestStars[k - 1];
            }
            nearest[place] = d;
            nearestStars[place] = star;
        }

        int16_t* dir = starDirection + 3 * i;
        if (d == 0) {
            // A star exactly at the camera has no direction; the integer path gives 0 too.
            dir[0] = dir[1] = dir[2] = 0;
        } else {
            dir[0] = static_cast<int16_t>(truncateToInt32(rel.x / d * fixedOne));
            dir[1] = static_cast<int16_t>(truncateToInt32(rel.y / d * fixedOne));
            dir[2] = static_cast<int16_t>(truncateToInt32(rel.z / d * fixedOne));
        }
        starDistanceSq[i] = truncateLow32(dSq * 65536 * 32768 * 32760);
    }
}

void projectInteger() {
    centreStar = noStar;
    centreStarSecond = noStar;
    std::memset(starClass, 0, catalogStarCount);
    const int16_t* right = frameFixed;
    const int16_t* down = frameFixed + 3;
    const int16_t* forward = frameFixed + 6;
    const uint16_t width = static_cast<uint16_t>(screenWidth);
    const uint16_t height = static_cast<uint16_t>(screenHeight);
    for (int i = 0; i < catalogStarCount; ++i) {
        // Cheapest test first: most stars are too faint from anywhere.
        const uint32_t l = floorLuminosity(luminosity[i]);
        const uint32_t distSq = starDistanceSq[i];
        if (distSq >= l) continue;
        const int16_t* dir = starDirection + 3 * i;
        const int32_t fz = dot16(dir, forward);
        if (fz < 0) continue;
        const int32_t gain = wideAngleGain(fz);
        const uint16_t x = screenCoordinate(dir, right, gain, scaleX, screenCentreX);
        if (x >= width) continue;
        const uint16_t y = screenCoordinate(dir, down, gain, scaleY, screenCentreY);
        if (y >= height) continue;
        starClass[i] = distSq <= veryCloseDistSq ? veryCloseClass : brightnessClass(l, distSq);
        screenX[i] = static_cast<int16_t>(x);
        screenY[i] = static_cast<int16_t>(y);
        if (centreStarSecond == noStar && inIntegerCentreBox(x, y)) {
            centreStarSecond = centreStar;
            centreStar = static_cast<StarIndex>(i);
        }
    }
}

void projectFloat() {
    centreStar = noStar;
    centreStarSecond = noStar;
    const double horizontalScale = 480;
    const double verticalScale = displayMode == egaMode ? static_cast<double>(static_cast<int>(480 * 0.729166667)) : 480;
    const Vector right{frameCopy[0], frameCopy[1], frameCopy[2]};
    const Vector down{frameCopy[3], frameCopy[4], frameCopy[5]};
    const Vector forward{frameCopy[6], frameCopy[7], frameCopy[8]};
    const int count = floatStarCount();
    for (int i = 0; i < count; ++i) {
        starClass[i] = 0;
        const uint32_t l = floorLuminosity(luminosity[i]);
        const uint32_t distSq = starDistanceSq[i];
        if (distSq >= l) continue;
        const int16_t* d = starDirection + 3 * i;
        const Vector dir{d[0] / 32760.0, d[1] / 32760.0, d[2] / 32760.0};
        if (dot(dir, forward) <= 0) continue;
        const int32_t x = truncateToInt32(horizontalScale * dot(dir, right) + screenCentreX);
        if (x < 0 || x >= screenWidth) continue;
        const int32_t y = truncateToInt32(verticalScale * dot(dir, down) + screenCentreY);
        // Row 0 is never used by this path.
        if (y <= 0 || y >= screenHeight) continue;
        screenX[i] = static_cast<int16_t>(x);
        screenY[i] = static_cast<int16_t>(y);
        starClass[i] = distSq < veryCloseDistSq ? veryCloseClass : brightnessClass(l, distSq);
        if (std::abs(x - screenCentreX) + std::abs(y - screenCentreY) < 4) {
            centreStarSecond = centreStar;
            centreStar = static_cast<StarIndex>(i);
        }
    }
}

}  // namespace

void fillInvSqrtTable() {
    invSqrtTable[0] = 134217728;  // as if sqrt(0) were 1
    for (int i = 1; i < invSqrtEntries; ++i) {
        invSqrtTable[i] = static_cast<uint32_t>(134217728.0 / std::sqrt(static_cast<double>(i)));
    }
}

void takeViewSnapshot() {
    cameraUnits[0] = truncateToInt32(cameraPosition.x * catalogUnitsPerPoint);
    cameraUnits[1] = truncateToInt32(cameraPosition.y * catalogUnitsPerPoint);
    cameraUnits[2] = truncateToInt32(cameraPosition.z * catalogUnitsPerPoint);
    const Vector* axes[3] = {&cameraFrame.right, &cameraFrame.down, &cameraFrame.forward};
    for (int a = 0; a < 3; ++a) {
        frameFixed[3 * a + 0] = toFixed(axes[a]->x);
        frameFixed[3 * a + 1] = toFixed(axes[a]->y);
        frameFixed[3 * a + 2] = toFixed(axes[a]->z);
        if (cpuIs386 == 0) {
            frameCopy[3 * a + 0] = axes[a]->x;
            frameCopy[3 * a + 1] = axes[a]->y;
            frameCopy[3 * a + 2] = axes[a]->z;
        }
    }
}

void updateStarDirections() {
    takeViewSnapshot();
    if (cameraPosition == projectedFrom) return;
    projectedFrom = cameraPosition;
    if (cpuIs386 != 0) recomputeInteger();
    else recomputeFloat();
}

void projectStars() {
    if (cpuIs386 != 0) projectInteger();
    else projectFloat();
}

void projectForwardFlight() {
    resetNearest();
    centreStar = noStar;
    centreStarSecond = noStar;
    std::memset(starClass, 0, catalogStarCount);
    const int32_t cx = cameraUnits[0], cy = cameraUnits[1], cz = cameraUnits[2];
    const int16_t* right = frameFixed;
    const int16_t* down = frameFixed + 3;
    const int16_t* forward = frameFixed + 6;
    const uint16_t width = static_cast<uint16_t>(screenWidth);
    const uint16_t height = static_cast<uint16_t>(screenHeight);
    // The end marker's flag is set by every reset; the bound on i also ends
    // the walk when no reset has happened yet.
    for (int i = 0; i <= catalogStarCount; ++i) {
        if (candidateFlags[i] == 0) continue;
        if (starX[i] == catalogEndMarker) break;
        const int32_t dx = sub32(starX[i], cx);
        const int32_t dy = sub32(starY[i], cy);
        const int32_t dz = sub32(starZ[i], cz);
        const int64_t fz64 = int64_t{dx} * forward[0] + int64_t{dy} * forward[1] + int64_t{dz} * forward[2];
        if (fz64 < 0) {
            candidateFlags[i] = 0;  // behind: it will not come back while flying forward
            continue;
        }
        const uint64_t d = squaredLength(dx, dy, dz);
        if (d < nearestDistSq[3]) insertNearest(static_cast<StarIndex>(i), d);
        const uint32_t distSq = static_cast<uint32_t>(d >> 16);
        const uint32_t l = floorLuminosity(luminosity[i]);
        if (distSq >= l) continue;  // too faint for now, but it is coming closer

        const uint32_t k = inverseLength(d);
        const int16_t dir[3] = {directionComponent(dx, k), directionComponent(dy, k), directionComponent(dz, k)};
        const int32_t gain = wideAngleGain(dot16(dir, forward));
        const uint16_t x = screenCoordinate(dir, right, gain, scaleX, screenCentreX);
        if (x >= width) {
            candidateFlags[i] = 0;
            continue;
        }
        screenX[i] = static_cast<int16_t>(x);
        const uint16_t y = screenCoordinate(dir, down, gain, scaleY, screenCentreY);
        if (y >= height) {
            candidateFlags[i] = 0;
            continue;
        }
        screenY[i] = static_cast<int16_t>(y);
        if (centreStarSecond == noStar && inIntegerCentreBox(x, y)) {
            centreStarSecond = centreStar;
            centreStar = static_cast<StarIndex>(i);
        }
        starClass[i] = distSq <= veryCloseDistSq ? veryCloseClass : brightnessClass(l, distSq);
    }
}

void resetCandidates() {
    if (cpuIs386 != 0) std::memset(candidateFlags, 1, sizeof candidateFlags);
    candidatesForward = cameraFrame.forward;
}

void insertNearest(StarIndex i, uint64_t distanceSq) {
    nearestStars[3] = i;
    nearestDistSq[3] = distanceSq;
    for (int place = 2; place >= 0; --place) {
        if (distanceSq > nearestDistSq[place]) return;
        nearestStars[place + 1] = nearestStars[place];
        nearestDistSq[place + 1] = nearestDistSq[place];
        nearestStars[place] = i;
        nearestDistSq[place] = distanceSq;
    }
}

void resetProjection() {
    cpuIs386 = 0;
    drawnStarCount = catalogStarCount;
    std::fill(std::begin(cameraUnits), std::end(cameraUnits), 0);
    std::fill(std::begin(frameFixed), std::end(frameFixed), int16_t{0});
    std::fill(std::begin(frameCopy), std::end(frameCopy), 0.0);
    std::fill(std::begin(candidateFlags), std::end(candidateFlags), uint8_t{0});
    resetNearest();
    centreStar = noStar;
    centreStarSecond = noStar;
    hoverStar = noStar;
}
