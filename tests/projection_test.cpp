// Star projection: the integer path bit for bit, the floating-point path,
// the nearest and centre stars, and the forward-flight candidate set.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/view_state.h"
#include "projection/projection.h"
#include "shell/startup.h"
#include "support/projection_arrays.h"

namespace {

// These are places in the built-in catalogue, so the literal positions and luminosities in the
// tests hold just for that order of stars.
constexpr StarIndex sun = 0;
constexpr StarIndex sirius = 6;     // (-372, 2071, -626)
constexpr StarIndex proxima = 54;   // luminosity 6
constexpr uint32_t tooFar = 0xFFFFFFFFu;

// A Point whose snapshot gives exactly these catalogue units.
Point pointAtUnits(int32_t x, int32_t y, int32_t z) {
    // Dividing and multiplying back can land just under the wanted number: 255.99999999999997
    // would be cut to 255 instead of 256. The loop then moves the value by one representable
    // double at a time until the cast gives the number itself.
    auto exact = [](int32_t units) {
        double v = units / catalogUnitsPerPoint;
        // The cast cuts toward zero, so an error has to be mended by moving away from zero. For 0
        // the first try already fits and the direction is not used.
        const double away = units < 0 ? -1.0 : 1.0;
        while (static_cast<int32_t>(v * catalogUnitsPerPoint) != units) v = std::nextafter(v, away);
        return v;
    };
    return {exact(x), exact(y), exact(z)};
}

// The offset is that of the camera from the star, so the star is seen in the opposite direction.
// With (0, -256, 0) the star lies 256 units, or 1 ly, along +y, which is straight ahead in the
// initial view.
Point atStarOffset(StarIndex star, int32_t dx, int32_t dy, int32_t dz) {
    const CatalogPosition p = starPosition(star);
    return pointAtUnits(p.x + dx, p.y + dy, p.z + dz);
}

// The camera, the view frame and the star arrays are globals shared with the code under test.
// Tests change them directly, so they are put back before each test and no test depends on the one
// before.
class ProjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetViewState();
        resetProjection();
        useStaticProjectionArrays();
        setIntegerPath();
        setVgaGeometry();
    }

    // The two settings belong together: the integer path handles all 7780 stars, the
    // floating-point path just the first 3003. A test that switches path has to take a new
    // snapshot, because the snapshot fills frameCopy on the floating-point path alone.
    static void setIntegerPath() { cpuIs386 = 1; drawnStarCount = 7780; }
    static void setFloatPath() { cpuIs386 = 0; drawnStarCount = 3003; }

    // Every star out of reach except the ones a test sets up itself.
    static void hideAllStars() {
        // Only the distances change. Old directions stay in the arrays, so a star that a test
        // brings back needs both, which placeDirection stores together.
        for (int i = 0; i < catalogStarCount; ++i) starDistanceSq[i] = tooFar;
    }
    // Stands in for the recompute. The components are along x, y and z with 32760 for a full unit,
    // and distSq is in square light years. The values last until updateStarDirections finds that
    // the camera has moved, so these tests do not call it afterwards.
    static void placeDirection(StarIndex i, int16_t a, int16_t b, int16_t c, uint32_t distSq) {
        starDirectionOf(i, 0) = a;
        starDirectionOf(i, 1) = b;
        starDirectionOf(i, 2) = c;
        starDistanceSq[i] = distSq;
    }
    static std::vector<int16_t> directionOf(StarIndex i) {
        return {starDirectionOf(i, 0), starDirectionOf(i, 1), starDirectionOf(i, 2)};
    }
};

TEST_F(ProjectionTest, SnapshotTruncatesTowardZero) {
    // A negative and a positive fraction tell cutting from rounding down: floor would turn
    // -1279999.995 into -1280000.
    cameraPosition = Point{-ly5000, ly0p1, 0};
    cameraFrame.turnRight(30);
    takeViewSnapshot();
    // 5000 ly is 1279999.995 units, 0.1 ly 25.5999999 units.
    EXPECT_EQ(cameraUnits[0], -1279999);
    EXPECT_EQ(cameraUnits[1], 25);
    EXPECT_EQ(cameraUnits[2], 0);
    // right (cos 30, -sin 30, 0), forward (sin 30, cos 30, 0), times 32760
    const int16_t expected[9] = {28370, -16379, 0, 0, 0, -32760, 16379, 28370, 0};
    // The nine entries are right, down and forward, three each. They are cut as well: cos 30 x
    // 32760 is 28370.99 and becomes 28370.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(frameFixed[k], expected[k]) << k;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(frameCopy[k], 0.0) << "filled on the 386";

    setFloatPath();
    // The same frame again, now on the other path. Entry 5 is the z part of down and entry 6 the x
    // part of forward, so both the order of the axes and that of their parts are checked.
    takeViewSnapshot();
    EXPECT_EQ(frameCopy[0], cameraFrame.right.x);
    EXPECT_EQ(frameCopy[5], -1.0);
    EXPECT_EQ(frameCopy[6], cameraFrame.forward.x);
}

TEST_F(ProjectionTest, SunFromTheInitialCamera) {
    updateStarDirections();
    EXPECT_EQ(cameraUnits[1], -1279999);
    // 1279999^2 / 65536: the camera is a hair under 5000 ly out.
    EXPECT_EQ(starDistanceSq[sun], 24999960u);
    EXPECT_EQ(directionOf(sun), (std::vector<int16_t>{0, 32754, 0}));
    projectStars();
    // The Sun's luminosity of 122141 is far below the squared distance of 24999960, so the
    // quotient is 0.
    EXPECT_EQ(starClass[sun], 0) << "too faint from 5000 ly";

    // Were it bright enough, it would sit exactly at the centre.
    starDistanceSq[sun] = 1000;
    projectStars();
    EXPECT_EQ(starClass[sun], 3);
    EXPECT_EQ(screenX[sun], 320);
    EXPECT_EQ(screenY[sun], 240);
}

TEST_F(ProjectionTest, IntegerDirectionsStraightAhead) {
    // The offsets run from the camera to the star, 256 units to the light year. The stored
    // distance is D / 65536 cut to whole numbers: 1024 units give 16, while 64 units give 4096 /
    // 65536, which is 0. Very near stars get a clearly shorter vector, 18919 at 1/16 ly.
    struct Case { int32_t dx, dy, dz; std::vector<int16_t> direction; uint32_t distSq; };
    const std::vector<Case> cases = {
        {0, 256, 0, {0, 32641, 0}, 1},        // 1 ly
        {0, 64, 0, {0, 30894, 0}, 0},         // 1/4 ly
        {0, 16, 0, {0, 18919, 0}, 0},         // 1/16 ly
        {0, 1024, 0, {0, 32736, 0}, 16},      // m = 4096 is still divided once
        {0, 2048, 0, {0, 32760, 0}, 64},      // m = 16384 stops at 4096
        {-256, 0, 0, {-32641, 0, 0}, 1},
        {0, 0, 0, {0, 0, 0}, 0},              // at the camera itself
        {0, 0, 1280000, {0, 0, 32754}, 25000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.dz);
        // The signs are turned round because atStarOffset places the camera relative to the star.
        cameraPosition = atStarOffset(sirius, -c.dx, -c.dy, -c.dz);
        updateStarDirections();
        EXPECT_EQ(directionOf(sirius), c.direction);
        EXPECT_EQ(starDistanceSq[sirius], c.distSq);
    }
}

// The offset has a length of 3 x third, 258 units at first, and doubles with each camera. This
// runs through many scalings of the inverse square root, none of which may show in the length by
// more than half a percent.
TEST_F(ProjectionTest, IntegerDirectionsStayNearUnitLength) {
    // From 1 to 32768 ly in an oblique direction (1, 2, 2)/3.
    for (int32_t third = 86; third <= 86 * 32768; third *= 2) {
        SCOPED_TRACE(third);
        cameraPosition = atStarOffset(sirius, -third, -2 * third, -2 * third);
        updateStarDirections();
        const std::vector<int16_t> d = directionOf(sirius);
        const double length = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
        EXPECT_NEAR(length / 32768, 1.0, 0.005);
        // The ratio of two components is independent of the length, so a bent direction is found
        // even where its length is right.
        EXPECT_NEAR(double(d[1]) / d[0], 2.0, 0.01);
    }
}

TEST_F(ProjectionTest, RecomputeOnlyWhenTheCameraMoved) {
    cameraPosition = atStarOffset(sirius, 0, -256, 0);
    updateStarDirections();
    EXPECT_EQ(projectedFrom, cameraPosition);
    // A planted value serves as a marker: a recompute would put 32641 back in its place.
    starDirectionOf(sirius, 1) = 1234;
    updateStarDirections();
    EXPECT_EQ(starDirectionOf(sirius, 1), 1234) << "same position: nothing recomputed";

    // The smallest step a double can make is enough to count as a move, since positions are
    // compared exactly and not within a tolerance.
    cameraPosition.z = std::nextafter(cameraPosition.z, 1.0);
    updateStarDirections();
    EXPECT_EQ(starDirectionOf(sirius, 1), 32641);
    EXPECT_EQ(projectedFrom, cameraPosition);
}

// A star at the camera has the direction (0, 0, 0), which no turn of the frame can change. The
// tilted and rolled view shows that it lands on the centre whatever the attitude.
TEST_F(ProjectionTest, StarAtTheCameraIsVeryCloseAtTheCentre) {
    cameraPosition = atStarOffset(sirius, 0, 0, 0);
    cameraFrame.turnUp(17);
    cameraFrame.rollClockwise(40);
    updateStarDirections();
    projectStars();
    EXPECT_EQ(starClass[sirius], veryCloseClass);
    EXPECT_EQ(screenX[sirius], 320);
    EXPECT_EQ(screenY[sirius], 240);
}

TEST_F(ProjectionTest, ClassThresholdsOnBothPaths) {
    // The class follows from the luminosity divided by distSq, but only while the luminosity is
    // the greater: at 122141 the Sun's quotient is 1 and the class still 0. The paths differ at
    // distSq 16, which is very close for the integer path and an ordinary distance for the other.
    struct Case { StarIndex star; uint32_t distSq; uint8_t integerClass; uint8_t floatClass; };
    // The Sun's luminosity is 122141; Proxima's 6 counts as 64.
    const std::vector<Case> cases = {
        {sun, 15, 255, 255}, {sun, 16, 255, 7}, {sun, 17, 7, 7},
        {sun, 34, 7, 7}, {sun, 35, 6, 6},           // q 3592 / 3489
        {sun, 78, 6, 6}, {sun, 79, 5, 5},           // q 1565 / 1546
        {sun, 203, 5, 5}, {sun, 204, 4, 4},         // q 601 / 598
        {sun, 526, 4, 4}, {sun, 527, 3, 3},         // q 232 / 231
        {sun, 1221, 3, 3}, {sun, 1222, 2, 2},       // q 100 / 99
        {sun, 4071, 2, 2}, {sun, 4072, 1, 1},       // q 30 / 29
        {sun, 122140, 1, 1}, {sun, 122141, 0, 0},
        {proxima, 63, 1, 1}, {proxima, 64, 0, 0}, {proxima, 17, 1, 1},
        {proxima, 16, 255, 1}, {proxima, 15, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "star " << c.star << " distSq " << c.distSq);
        for (bool integer : {true, false}) {
            if (integer) setIntegerPath(); else setFloatPath();
            cameraPosition = Point{0, 0, 0};  // no recompute: the directions are placed below
            // The snapshot comes after the choice of path, since it depends on the path which copy
            // of the frame it fills. updateStarDirections is not called here, so nothing else
            // would take it.
            takeViewSnapshot();
            hideAllStars();
            placeDirection(c.star, 0, 32760, 0, c.distSq);
            projectStars();
            EXPECT_EQ(starClass[c.star], integer ? c.integerClass : c.floatClass) << (integer ? "integer" : "float");
            // A star of class 0 is not drawn, so its screen position is left unchecked.
            if (starClass[c.star] != 0) {
                EXPECT_EQ(screenX[c.star], 320);
                EXPECT_EQ(screenY[c.star], 240);
            }
        }
    }
}

TEST_F(ProjectionTest, WideAngleEdgesOnVga) {
    // Sirius 1000 ly from the camera at an angle in the plane of right and
    // forward (right = +x, forward = +y), or of down and forward (down = -z).
    struct Case { double degrees; bool vertical; bool drawn; int x; int y; };
    const std::vector<Case> cases = {
        {39, false, true, 637, 240},
        {40, false, false, 0, 0},
        {-39, false, true, 3, 240},
        {-40, false, false, 0, 0},   // a negative column fails the unsigned compare
        {29, true, true, 320, 476},
        {31, true, false, 0, 0},
        {-31, true, false, 0, 0},
    };
    constexpr double pi = 3.14159265358979323846;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << (c.vertical ? " down" : " right"));
        // 256000 units are 1000 ly. Sine and cosine of the angle share that length between the
        // sideways and the forward part, so the distance stays the same in each case.
        const double across = std::sin(c.degrees * pi / 180) * 256000;
        const int32_t ahead = static_cast<int32_t>(std::lround(std::cos(c.degrees * pi / 180) * 256000));
        const int32_t side = static_cast<int32_t>(std::lround(across));
        // For a star below the axis the camera is raised by side, because down is -z. A positive
        // angle therefore means further down the screen, toward larger rows.
        cameraPosition = c.vertical ? atStarOffset(sirius, 0, -ahead, side) : atStarOffset(sirius, -side, -ahead, 0);
        updateStarDirections();
        projectStars();
        // Makes sure that the star is bright enough from here, so that class 0 below can only come
        // from the edge of the screen.
        ASSERT_LT(starDistanceSq[sirius], starLuminosity(sirius));
        EXPECT_EQ(starClass[sirius] != 0, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(screenX[sirius], c.x);
            EXPECT_EQ(screenY[sirius], c.y);
        }
    }
}

// The last column and row of the screen take a star and one pixel further
// is off it; column and row 0 take one and -1 (65535 unsigned) does not.
// Directions in the catalogue's axes: x right, y forward, z up.
TEST_F(ProjectionTest, IntegerScreenEdgesIncludeTheLastPixel) {
    // The cases come in pairs, one pixel apart: an x of 20707 still gives column 639, while 20759
    // gives 640, the first one outside. The directions are placed by hand to hit these pixels
    // exactly.
    struct Case { const char* what; bool ega; int16_t x, y, z; bool drawn; int column; int row; };
    const Case cases[] = {
        {"last column", false, 20707, 25395, 0, true, 639, 240},
        {"column 640", false, 20759, 25352, 0, false, 0, 0},
        {"column 0", false, -20800, 25319, 0, true, 0, 240},
        {"column -1", false, -20860, 25269, 0, false, 0, 0},
        {"last row on VGA", false, 0, 28579, -16029, true, 320, 479},
        {"row 480", false, 0, 28541, -16097, false, 0, 0},
        {"last row on EGA", true, 0, 28600, -15991, true, 320, 349},
        {"row 350 on EGA", true, 0, 28548, -16083, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ega) setEgaGeometry(); else setVgaGeometry();
        takeViewSnapshot();
        hideAllStars();
        // A squared distance of 50 leaves Sirius bright enough to be drawn, so the class tells
        // just whether the position is on the screen.
        placeDirection(sirius, c.x, c.y, c.z, 50);
        projectStars();
        EXPECT_EQ(starClass[sirius] != 0, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(screenX[sirius], c.column);
            EXPECT_EQ(screenY[sirius], c.row);
        }
    }
}

TEST_F(ProjectionTest, FloatProjectionGeometry) {
    // 0.342 of a unit sine down: 480 x 0.342 on VGA, 350 x 0.342 on EGA.
    struct Case { bool ega; int16_t right, forward, up; bool drawn; int x; int y; };
    // The sideways part alone sets the offset; the forward part only has to be positive. For the
    // left edge, -21840 / 32760 x 480 is -320, which from the centre column 320 gives column 0.
    // For the top, 16380 / 32760 x 480 is 240, which gives row 0.
    const std::vector<Case> cases = {
        {false, 0, 30785, -11205, true, 320, 404},
        {true, 0, 30785, -11205, true, 320, 294},
        {true, 0, 30785, 0, true, 320, 175},
        {false, -21840, 20000, 0, true, 0, 240},      // column 0 is allowed
        {false, 0, 20000, 16380, false, 0, 0},        // row 0 is not
        {false, 21840, 20000, 0, false, 0, 0},        // column 640
        {false, 0, 0, 1000, false, 0, 0},             // at right angles: behind
        {false, 0, -5, 0, false, 0, 0},
    };
    setFloatPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ega << " " << c.right << "," << c.forward << "," << c.up);
        if (c.ega) setEgaGeometry(); else setVgaGeometry();
        takeViewSnapshot();
        hideAllStars();
        placeDirection(sirius, c.right, c.forward, c.up, 50);
        projectStars();
        EXPECT_EQ(starClass[sirius] != 0, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(screenX[sirius], c.x);
            EXPECT_EQ(screenY[sirius], c.y);
        }
    }
}

TEST_F(ProjectionTest, FloatRecomputeFromOneAuOut) {
    setFloatPath();
    // This distance is a small fraction of one catalogue unit, so in whole units the camera would
    // stand on the Sun and have no direction. The floating-point path works from the position
    // itself and still finds the Sun straight ahead.
    cameraPosition = Point{0, -astronomicalUnit, 0};
    updateStarDirections();
    EXPECT_EQ(directionOf(sun), (std::vector<int16_t>{0, 32760, 0}));
    EXPECT_EQ(starDistanceSq[sun], 0u);
    EXPECT_EQ(starDistanceSq[sirius], 73u);   // 8.58 ly
    EXPECT_EQ(nearestStars[0], sun);
    EXPECT_EQ(nearestStars[1], proxima);
    projectStars();
    EXPECT_EQ(starClass[sun], veryCloseClass);
    EXPECT_EQ(screenX[sun], 320);
    EXPECT_EQ(screenY[sun], 240);
    // Beyond drawnStarCount nothing is written.
    EXPECT_EQ(starDistanceSq[3003], 0u);
    EXPECT_EQ(directionOf(5000), (std::vector<int16_t>{0, 0, 0}));
}

// At the star the difference is zero and cannot be scaled to unit length. The expected result is a
// zero direction, with the star still listed as the nearest.
TEST_F(ProjectionTest, FloatRecomputeAtAStarGivesNoDirection) {
    setFloatPath();
    cameraPosition = fromStar(sirius);
    updateStarDirections();
    EXPECT_EQ(directionOf(sirius), (std::vector<int16_t>{0, 0, 0}));
    EXPECT_EQ(starDistanceSq[sirius], 0u);
    EXPECT_EQ(nearestStars[0], sirius);
}

// The integer recompute written out step by step, a star at a time, with
// loops where the rules have them: what the fast loops must give bit for bit.
struct PlainRecompute {
    std::vector<int16_t> direction = std::vector<int16_t>(3 * catalogStarCount);
    std::vector<uint32_t> distanceSq = std::vector<uint32_t>(catalogStarCount);
    // Empty places hold the greatest possible distance, so the first stars get in by the same
    // comparison as later ones.
    StarIndex nearest[4] = {noStar, noStar, noStar, noStar};
    uint64_t nearestSq[4] = {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX};

    // Overwrites the farthest place and moves the newcomer forward past each distance that is not
    // smaller. With 300 and 500 in the list, a new 500 ends up second, ahead of the older one. The
    // caller must have checked that it beats the fourth place, as the old entry there is lost.
    void insert(StarIndex star, uint64_t d) {
        nearest[3] = star;
        nearestSq[3] = d;
        for (int place = 2; place >= 0 && d <= nearestSq[place]; --place) {
            std::swap(nearest[place], nearest[place + 1]);
            std::swap(nearestSq[place], nearestSq[place + 1]);
        }
    }

    PlainRecompute(const int32_t camera[3]) {
        for (int i = 0; i < catalogStarCount; ++i) {
            const CatalogPosition p = starPosition(static_cast<StarIndex>(i));
            // The subtraction is done unsigned, where overflow wraps, while in signed numbers it
            // would be undefined. A true difference of -2148000000 becomes 2146967296.
            const int32_t delta[3] = {static_cast<int32_t>(static_cast<uint32_t>(p.x) - static_cast<uint32_t>(camera[0])),
                                      static_cast<int32_t>(static_cast<uint32_t>(p.y) - static_cast<uint32_t>(camera[1])),
                                      static_cast<int32_t>(static_cast<uint32_t>(p.z) - static_cast<uint32_t>(camera[2]))};
            uint64_t d = 0;
            // Each square is at most 2^62, so the sum of three stays below 2^64 but could exceed a
            // signed 64-bit number.
            for (int32_t c : delta) d += static_cast<uint64_t>(int64_t{c} * c);
            // The test is strict, so a tie with the fourth place does not get in. It uses the full
            // D and has to come before the loops that shrink it.
            if (d < nearestSq[3]) insert(static_cast<StarIndex>(i), d);
            // 65536 is 256 x 256, which turns square units into square light years. The cast keeps
            // the low 32 bits, so the stored value wraps from 65536 ly on.
            distanceSq[i] = static_cast<uint32_t>(d / 65536);
            int s = 0;
            // Each division by 4 halves the length that D stands for, and s counts the halvings.
            while (d >= (uint64_t{1} << 32)) {
                d /= 4;
                ++s;
            }
            uint64_t m = d / 256;
            // The entry test includes 4096 but the loop condition does not. An m of 4096 is
            // divided once and becomes 1024, while 16384 becomes 4096 and stops. So m never
            // exceeds 4096 here, and the table index never exceeds 4098.
            if (m >= 4096) {
                do {
                    m /= 4;
                    ++s;
                } while (m > 4096);
            }
            // The table was entered with a length halved s times, so its inverse is too large by
            // 2^s; the shift takes that out again.
            const uint32_t k = invSqrtTable[m + 2] >> s;
            for (int axis = 0; axis < 3; ++axis) {
                // The product is kept modulo 2^32. Adding bit 15 to the upper half rounds to the
                // nearest number, with halves going up: 98304, or 1.5 x 65536, gives 2, and -98304
                // gives -1.
                const auto product = static_cast<int32_t>(static_cast<uint32_t>(delta[axis]) * k);
                direction[3 * i + axis] = static_cast<int16_t>((product >> 16) + ((product >> 15) & 1));
            }
        }
    }
};

TEST_F(ProjectionTest, IntegerRecomputeMatchesTheStepByStepRulesEverywhere) {
    // Cameras among the stars, beside a star, far out, and at the ends of the
    // 32-bit unit range, where the differences wrap.
    std::vector<std::array<int32_t, 3>> cameras = {
        {0, 0, 0}, {-372, 2071, -626}, {-372, 2071, -625}, {-373, 2072, -626}, {1279999, -1279999, 640000},
        {2147000000, -2147000000, 0}, {-2147000000, 2147000000, -2147000000}, {-2000000000, 1999999999, 5},
        {65536, -65536, 16777216},
    };
    // Sirius at distances where the normalisation's counts change: m = D / 256
    // at 4096 and 4097 x 4^t, D at 2^32.
    const CatalogPosition s = starPosition(sirius);
    for (int32_t dx : {1023, 1024, 1025, 2047, 2048, 2049, 4095, 4096, 4097, 8192, 8193, 16384, 16385, 32768,
                       32769, 65535, 65536, 65537, 131072, 131073}) {
        cameras.push_back({s.x - dx, s.y, s.z});
        // The second camera lies on another axis with the star behind it, and the extra unit in z
        // makes D greater by one, just past the round value.
        cameras.push_back({s.x, s.y + dx, s.z - 1});
    }
    // A fixed seed keeps the cameras the same from run to run, so a failure can be repeated.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int32_t> near(-300000, 300000);
    std::uniform_int_distribution<int32_t> anywhere(-2147000000, 2147000000);
    for (int n = 0; n < 60; ++n) cameras.push_back({near(random), near(random), near(random)});
    for (int n = 0; n < 20; ++n) cameras.push_back({anywhere(random), anywhere(random), anywhere(random)});
    for (const auto& c : cameras) {
        cameraPosition = pointAtUnits(c[0], c[1], c[2]);
        // The first camera, (0, 0, 0), equals the position that the reset leaves in projectedFrom,
        // so without this line nothing would be computed for it.
        projectedFrom.x = cameraPosition.x + 1.0;  // always recompute
        updateStarDirections();
        // Both computations have to start from the same whole units; otherwise the differences
        // below would say nothing about the recompute.
        ASSERT_EQ(cameraUnits[0], c[0]);
        const PlainRecompute plain(cameraUnits);
        const std::string where = std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]);
        // Reporting stops after three stars for a camera, since one broken rule could fail for
        // thousands of them.
        int wrong = 0;
        for (int i = 0; i < catalogStarCount && wrong < 3; ++i) {
            const std::vector<int16_t> expected(plain.direction.begin() + 3 * i, plain.direction.begin() + 3 * i + 3);
            const std::vector<int16_t> got = directionOf(static_cast<StarIndex>(i));
            if (got != expected || starDistanceSq[i] != plain.distanceSq[i]) {
                ++wrong;
                ADD_FAILURE() << "camera " << where << ", star " << i << ": direction (" << got[0] << ", "
                              << got[1] << ", " << got[2] << "), expected (" << expected[0]
                              << ", " << expected[1] << ", " << expected[2] << "); distance " << starDistanceSq[i]
                              << ", expected " << plain.distanceSq[i];
            }
        }
        // The exact order counts, including that of stars at equal distances, so the fast loops
        // have to visit the stars in a way that gives the same ties.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(nearestStars[k], plain.nearest[k]) << "camera " << where << ", place " << k;
            EXPECT_EQ(nearestDistSq[k], plain.nearestSq[k]) << "camera " << where << ", place " << k;
        }
    }
}

TEST_F(ProjectionTest, IntegerNearestStars) {
    cameraPosition = pointAtUnits(0, 0, 0);
    // The smallest double above zero is cut to 0 units, so the Sun's distance is exactly 0
    // although the position has changed.
    cameraPosition.y = std::nextafter(0.0, 1.0);  // at the Sun, but not equal to projectedFrom
    updateStarDirections();
    EXPECT_EQ(cameraUnits[1], 0);
    EXPECT_EQ(nearestStars[0], sun);
    EXPECT_EQ(nearestDistSq[0], 0u);
    EXPECT_EQ(nearestStars[1], proxima);
    // Proxima's catalogue units squared and summed, 1169566 in all. The nearest list keeps this
    // full number, not the square light years of starDistanceSq.
    EXPECT_EQ(nearestDistSq[1], uint64_t{409 * 409 + 294 * 294 + 957 * 957});
    for (int k = 1; k < 4; ++k) EXPECT_LE(nearestDistSq[k - 1], nearestDistSq[k]);
    for (int k = 0; k < 4; ++k) EXPECT_NE(nearestStars[k], noStar);
}

TEST_F(ProjectionTest, InsertNearestKeepsOrderAndPutsTiesFirst) {
    // The list carries over from step to step, and stars holds all four places after each
    // insertion. When 400 comes in, star 10 drops out and 12 stays, both at 500, because the older
    // of two equals stands behind.
    struct Step { StarIndex star; uint64_t distSq; std::vector<StarIndex> stars; };
    const std::vector<Step> steps = {
        {10, 500, {10, noStar, noStar, noStar}},
        {11, 300, {11, 10, noStar, noStar}},
        {12, 500, {11, 12, 10, noStar}},      // a tie goes ahead of the older star
        {13, 900, {11, 12, 10, 13}},
        {14, 300, {14, 11, 12, 10}},
        {15, 400, {14, 11, 15, 12}},
        {16, 0, {16, 14, 11, 15}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.star);
        insertNearest(s.star, s.distSq);
        EXPECT_EQ(std::vector<StarIndex>(nearestStars, nearestStars + 4), s.stars);
    }
    EXPECT_EQ(std::vector<uint64_t>(nearestDistSq, nearestDistSq + 4), (std::vector<uint64_t>{0, 300, 300, 400}));
}

TEST_F(ProjectionTest, CentreStarOrderOnBothPaths) {
    // Stars are visited by rising index, and each hit pushes the former centre star into second
    // place. From 1, 2, 3 the integer path has 2 and 1 when it stops; the other goes on to 3 and
    // 2. The last case, with no hit, shows that the result of an earlier call is cleared.
    struct Case { bool integer; std::vector<StarIndex> hits; StarIndex centre; StarIndex second; };
    const std::vector<Case> cases = {
        {true, {1, 2, 3}, 2, 1},     // integer: stops after two hits
        {true, {7}, 7, noStar},
        {false, {1, 2, 3}, 3, 2},    // floating point: the last and the one before
        {false, {7}, 7, noStar},
        {true, {}, noStar, noStar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.integer ? "integer " : "float ") << c.hits.size());
        if (c.integer) setIntegerPath(); else setFloatPath();
        takeViewSnapshot();
        hideAllStars();
        // Within 8 ly every star is bright enough, whatever its luminosity.
        for (StarIndex i : c.hits) placeDirection(i, 0, 32760, 0, 20);
        projectStars();
        EXPECT_EQ(centreStar, c.centre);
        EXPECT_EQ(centreStarSecond, c.second);
    }
}

TEST_F(ProjectionTest, IntegerCentreBoxIsFourByFour) {
    // Columns 318..321 and rows centre-2..centre+1 count; found by sweeping
    // one star across the centre in small steps.
    takeViewSnapshot();
    hideAllStars();
    std::vector<int> columns, rows;
    // A step of 4 is much less than a column, as 20707 and 20759 are neighbouring columns at the
    // edge. The sweep therefore cannot jump over a pixel, and it reaches beyond the box on both
    // sides.
    for (int16_t offset = -200; offset <= 200; offset += 4) {
        placeDirection(sirius, offset, 32760, 0, 100);
        projectStars();
        if (centreStar == sirius) columns.push_back(screenX[sirius]);
        // Rows grow downward while z points up, so the minus sign makes the rows rise with the
        // offset. The first and last entries are then the top and bottom of the box.
        placeDirection(sirius, 0, 32760, static_cast<int16_t>(-offset), 100);
        projectStars();
        if (centreStar == sirius) rows.push_back(screenY[sirius]);
    }
    // front and back below must not be used on an empty vector, so the test stops here if the star
    // was never at the centre.
    ASSERT_FALSE(columns.empty());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(columns.front(), 318);
    EXPECT_EQ(columns.back(), 321);
    EXPECT_EQ(rows.front(), 238);
    EXPECT_EQ(rows.back(), 241);
}

// Right after a reset the forward flight must give the same picture as the full projection. The
// cameras lie at very different distances, so that both sparse and near surroundings are compared.
TEST_F(ProjectionTest, ForwardFlightMatchesTheFullProjection) {
    const std::vector<Point> cameras = {
        Point{0, -ly5000, 0}, atStarOffset(sirius, 0, -2560, 0), Point{ly10, ly100, -ly10}, Point{0, -astronomicalUnit, 0},
    };
    for (const Point& camera : cameras) {
        SCOPED_TRACE(camera.y);
        cameraPosition = camera;
        // Turns add up, so the frame starts afresh for each camera.
        cameraFrame = ViewFrame{initialRight, initialDown, initialForward};
        cameraFrame.turnRight(23);
        cameraFrame.turnUp(11);
        updateStarDirections();
        projectStars();
        // Both projections write to the same arrays, so the first result has to be copied before
        // the second call.
        std::vector<uint8_t> classes(starClass, starClass + catalogStarCount);
        std::vector<int16_t> xs(screenX, screenX + catalogStarCount), ys(screenY, screenY + catalogStarCount);
        const StarIndex centre = centreStar, second = centreStarSecond;

        resetCandidates();
        takeViewSnapshot();
        projectForwardFlight();
        int drawn = 0;
        for (int i = 0; i < catalogStarCount; ++i) {
            // The class has to agree for each star, drawn or not; positions are compared only
            // where there is something to draw.
            ASSERT_EQ(starClass[i], classes[i]) << "star " << i;
            if (classes[i] != 0) {
                ++drawn;
                ASSERT_EQ(screenX[i], xs[i]) << "star " << i;
                ASSERT_EQ(screenY[i], ys[i]) << "star " << i;
            }
        }
        // Guards against an empty agreement, where both pictures would match because hardly a star
        // was drawn.
        EXPECT_GT(drawn, 20);
        EXPECT_EQ(centreStar, centre);
        EXPECT_EQ(centreStarSecond, second);
    }
}

TEST_F(ProjectionTest, ForwardFlightDropsStarsBehindAndOffScreen) {
    cameraPosition = atStarOffset(sirius, 0, -2560, 0);
    resetCandidates();
    takeViewSnapshot();
    projectForwardFlight();
    int kept = 0, faintKept = 0;
    for (int i = 0; i < catalogStarCount; ++i) {
        const CatalogPosition p = starPosition(static_cast<StarIndex>(i));
        // The initial view looks along +y, so the difference in y tells front from behind. It is
        // taken in 64 bits so that it cannot overflow.
        const int64_t ahead = int64_t{p.y} - cameraUnits[1];
        if (ahead < 0) {
            EXPECT_EQ(candidateFlags[i], 0) << "behind: " << i;
        }
        if (candidateFlags[i] != 0) ++kept;
        // A faint star ahead can become bright enough as the camera approaches, so faintness alone
        // must not cost it its flag.
        if (candidateFlags[i] != 0 && starClass[i] == 0) ++faintKept;
        if (starClass[i] != 0) {
            EXPECT_NE(candidateFlags[i], 0) << i;
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(faintKept, 0) << "stars too faint for now stay candidates";
    // The end marker and the spare flags are never visited.
    for (int i = catalogStarCount; i < candidateFlagCount; ++i) EXPECT_NE(candidateFlags[i], 0) << i;
    // Only stars in front are counted as nearest.
    for (StarIndex s : nearestStars) {
        // All four places must be filled, since an empty one could not be looked up in the
        // catalogue.
        ASSERT_NE(s, noStar);
        EXPECT_GE(starPosition(s).y, cameraUnits[1]);
    }
    for (int k = 1; k < 4; ++k) EXPECT_LE(nearestDistSq[k - 1], nearestDistSq[k]);
}

// Flags are taken away during the flight and come back only through resetCandidates. A turn
// therefore needs a reset, and this test shows what is lost without one.
TEST_F(ProjectionTest, ForwardFlightAfterTurningMissesDroppedStars) {
    cameraPosition = Point{0, -ly100, 0};
    resetCandidates();
    takeViewSnapshot();
    projectForwardFlight();

    // Turn without a reset: stars that were behind or off to the side stay dropped.
    cameraFrame.turnRight(60);
    takeViewSnapshot();
    projectForwardFlight();
    // Picture and flags are saved before the reset, which sets the flags again, and before the
    // next projection, which overwrites the classes.
    const std::vector<uint8_t> stale(starClass, starClass + catalogStarCount);
    const std::vector<uint8_t> flags(candidateFlags, candidateFlags + catalogStarCount);

    resetCandidates();
    EXPECT_EQ(candidatesForward, cameraFrame.forward);
    // The camera has not changed since the last snapshot, so that one still serves.
    projectForwardFlight();
    int missed = 0;
    for (int i = 0; i < catalogStarCount; ++i) {
        // The stale picture may lack stars but must not show a wrong one: whatever it drew has to
        // appear in the same class after the reset.
        if (stale[i] != 0) {
            ASSERT_EQ(starClass[i], stale[i]) << i;
        }
        if (starClass[i] != 0 && stale[i] == 0) {
            ++missed;
            EXPECT_EQ(flags[i], 0) << "only a dropped star can be missing: " << i;
        }
    }
    EXPECT_GT(missed, 0);
}

TEST_F(ProjectionTest, ForwardFlightLeavesStoredDirectionsStale) {
    cameraPosition = atStarOffset(sirius, 0, -2560, 0);
    updateStarDirections();
    const Point from = cameraPosition;
    // The whole array is copied, including the room beyond the catalogue, so that a write to the
    // spare entries is noticed too.
    const std::vector<int16_t> directions(starDirection, starDirection + 3 * starCapacity);
    const std::vector<uint32_t> distances(starDistanceSq, starDistanceSq + catalogStarCount);

    // From 2560 units, or 10 ly, in front of Sirius this moves the camera 5 ly closer, which gives
    // the 25 expected at the end.
    cameraPosition.addScaled(cameraFrame.forward, 5 * lightYear);
    resetCandidates();
    takeViewSnapshot();
    projectForwardFlight();
    // projectedFrom has to stay with the directions it belongs to. If the flight moved it along,
    // the next updateStarDirections would see no change and keep the outdated directions.
    EXPECT_EQ(projectedFrom, from);
    EXPECT_TRUE(std::equal(directions.begin(), directions.end(), starDirection));
    EXPECT_TRUE(std::equal(distances.begin(), distances.end(), starDistanceSq));
    EXPECT_EQ(starClass[sirius], 7) << "5 ly away, drawn from the new position";

    updateStarDirections();
    EXPECT_EQ(projectedFrom, cameraPosition);
    EXPECT_EQ(starDistanceSq[sirius], 25u);
}

// The entries just past the last star get odd values, 99 and -7. They must still be there
// afterwards, which shows that the walk did not treat the end marker as a star.
TEST_F(ProjectionTest, ForwardFlightWithoutResetVisitsNothing) {
    // candidateFlags start cleared; the walk must still end at the last star.
    starClass[catalogStarCount] = 99;
    screenX[catalogStarCount] = -7;
    takeViewSnapshot();
    projectForwardFlight();
    for (int i = 0; i < catalogStarCount; ++i) ASSERT_EQ(starClass[i], 0) << i;
    // The nearest and centre stars come from the visited stars alone, so both stay empty here.
    EXPECT_EQ(nearestStars[0], noStar);
    EXPECT_EQ(centreStar, noStar);
    EXPECT_EQ(starClass[catalogStarCount], 99);
    EXPECT_EQ(screenX[catalogStarCount], -7);
}

// The flags serve the integer path. On the other path they stay cleared while the axis is still
// recorded; on the 386 the spare ones past the catalogue are set as well, including the end marker
// on which the walk stops.
TEST_F(ProjectionTest, ResetCandidatesBelowThe386OnlyStoresTheAxis) {
    setFloatPath();
    cameraFrame.turnLeft(10);
    resetCandidates();
    EXPECT_EQ(candidatesForward, cameraFrame.forward);
    for (int i = 0; i < candidateFlagCount; ++i) ASSERT_EQ(candidateFlags[i], 0) << i;

    setIntegerPath();
    resetCandidates();
    for (int i = 0; i < candidateFlagCount; ++i) ASSERT_NE(candidateFlags[i], 0) << i;
}

}  // namespace
