// Vector and Point arithmetic, the six rotations, blending and the view
// state's unit constants.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/view_state.h"

namespace {

// Checks the geometry types and the shared view state with values worked out by hand or by
// separate trigonometry. Exact comparison is used where no rounding should show, such as whole
// quarter turns and resets, and a tolerance where sines, cosines or decimal constants come in. The
// tests build up from vectors and points to single rotations, then to frames of three axes, and
// last to the camera globals. Those globals outlive a test, so the tests that read them call
// resetViewState first.
constexpr double pi = 3.14159265358979323846;

// The tolerance is absolute and applies to each component. The default 1e-15 is under five
// rounding steps at 1.0, so it suits only results of about unit size that have gone through a few
// operations.
void expectNear(const Vector& actual, const Vector& expected, double tolerance = 1e-15) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Gives the expected rotation c * a + s * b without using the code under test.
Vector combine(double c, const Vector& a, double s, const Vector& b) {
    return {c * a.x + s * b.x, c * a.y + s * b.y, c * a.z + s * b.z};
}

// Two perpendicular unit vectors with no zero component, so a swapped or
// negated component shows.
const Vector planeA{1.0 / 3, 2.0 / 3, 2.0 / 3};
const Vector planeB{2.0 / 3, 1.0 / 3, -2.0 / 3};

// The order is right, down, forward, and right x down = forward.
const ViewFrame initialFrame{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};

}  // namespace

TEST(VectorTest, DotNormaliseAndExactEquality) {
    EXPECT_EQ(dot(Vector{1, 2, 3}, Vector{4, -5, 6}), 12.0);
    const Vector n = normalised(Vector{3, 0, -4});
    // The extra parentheses keep the commas of a braced value from splitting the macro's
    // arguments.
    EXPECT_EQ(n, (Vector{0.6, 0, -0.8}));
    Vector v{0, 2, 0};
    v.normalise();
    EXPECT_EQ(v, (Vector{0, 1, 0}));
    EXPECT_EQ((-Vector{1, -2, 3}), (Vector{-1, 2, -3}));

    const Vector a{0.1, 0.2, 0.3};
    // One representable step above 0.2, so an equality with even the smallest tolerance would fail
    // here.
    const Vector b{0.1, std::nextafter(0.2, 1.0), 0.3};
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == (Vector{0.1, 0.2, 0.3}));
    EXPECT_FALSE((Point{1, 2, 3}) == (Point{1, 2, std::nextafter(3.0, 4.0)}));
}

TEST(VectorTest, PointOperations) {
    Point p{1, 2, 3};
    // p + 4 * (0, 0.5, -1) = (1, 2 + 2, 3 - 4).
    p.addScaled(Vector{0, 0.5, -1}, 4);
    EXPECT_EQ(p, (Point{1, 4, -1}));
    EXPECT_EQ(Point(4, 6, 3) - Point(1, 2, 3), (Point{3, 4, 0}));
    EXPECT_EQ((Point{3, 4, 12}).length(), 13.0);
    EXPECT_EQ(dot(Point{1, 2, 3}, Vector{1, 1, -1}), 0.0);
    EXPECT_EQ(-Point(1, 0, -2), (Point{-1, 0, 2}));
}

TEST(VectorTest, FromStarDividesCatalogueUnits) {
    EXPECT_EQ(fromStar(0), (Point{0, 0, 0}));
    // Sirius
    EXPECT_EQ(fromStar(6), (Point{-372 / 2147483640.0, 2071 / 2147483640.0, -626 / 2147483640.0}));
}

TEST(VectorTest, RotateInPlaneTakesOutQuarterTurnsExactly) {
    // Whole quarter turns go through no trigonometry at all, so they are exact.
    struct Case { double angle; Vector expected; };
    // A positive angle goes from the first vector toward the second. 450 is a full turn plus 90
    // and so gives planeB; -270 gives it too.
    const std::vector<Case> exact = {
        {0, planeA}, {90, planeB}, {180, -planeA}, {270, -planeB},
        {450, planeB}, {-90, -planeB}, {-180, -planeA}, {-270, planeB},
    };
    for (const Case& c : exact) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(rotateInPlane(c.angle, planeA, planeB), c.expected);
    }
}

TEST(VectorTest, RotateInPlaneReducesAnyAngle) {
    struct Case { double angle; double equivalentDegrees; };
    // The second number differs by whole turns: -400 + 360 = -40, 500 - 360 = 140, -300 + 360 =
    // 60.
    const std::vector<Case> cases = {
        {-30, -30}, {-400, -40}, {30, 30}, {135, 135}, {300, 300}, {359, 359}, {360, 0}, {500, 140}, {-300, 60},
    };
    // The stored degree factor 0.0174532925199 is short by 2.5e-12 relative.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const double rad = c.equivalentDegrees * pi / 180;
        // At 30 degrees the short factor shifts the angle by about 0.52 * 2.5e-12 = 1.3e-12
        // radians, which 1e-11 leaves room for.
        expectNear(rotateInPlane(c.angle, planeA, planeB), combine(std::cos(rad), planeA, std::sin(rad), planeB), 1e-11);
    }
}

TEST(ViewFrameTest, QuarterTurnsOfTheInitialFrame) {
    struct Case {
        const char* name;
        void (ViewFrame::*turn)(double);
        ViewFrame expected;
    };
    // Each turn keeps one axis and swaps the other two with one sign change. For turnRight the new
    // forward is the old right (1, 0, 0), the new right is minus the old forward (0, -1, 0), and
    // down stays.
    const std::vector<Case> cases = {
        {"turnRight", &ViewFrame::turnRight, {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}},
        {"turnLeft", &ViewFrame::turnLeft, {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}},
        {"turnUp", &ViewFrame::turnUp, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"turnDown", &ViewFrame::turnDown, {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
        {"rollClockwise", &ViewFrame::rollClockwise, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {"rollAnticlockwise", &ViewFrame::rollAnticlockwise, {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFrame f = initialFrame;
        (f.*c.turn)(90);
        EXPECT_EQ(f, c.expected);
    }
}

TEST(ViewFrameTest, SecondAxisUsesTheOldFirstAxis) {
    // turnRight(30): forward = cos f + sin r, right = cos r - sin f_old.
    ViewFrame f = initialFrame;
    f.turnRight(30);
    const double c = std::cos(pi / 6), s = std::sin(pi / 6);
    // Taking the new forward for the second axis would give right = (0.616, -0.433, 0) instead of
    // (0.866, -0.5, 0), no longer perpendicular to forward.
    expectNear(f.forward, {s, c, 0}, 1e-11);
    expectNear(f.right, {c, -s, 0}, 1e-11);
    EXPECT_EQ(f.down, initialFrame.down);
    EXPECT_NEAR(dot(f.forward, f.right), 0, 1e-16);
}

TEST(ViewFrameTest, FullCirclesAndNegativeAngles) {
    ViewFrame quarters = initialFrame;
    // Quarter turns only swap and negate components, so four of them return the frame with no
    // error at all.
    for (int i = 0; i < 4; ++i) quarters.turnRight(90);
    EXPECT_EQ(quarters, initialFrame);

    ViewFrame steps = initialFrame;
    // 24 * 15 = 360 degrees, or 6.28 radians, so the factor's error grows to about 1.6e-11 and
    // needs the wider tolerance.
    for (int i = 0; i < 24; ++i) steps.turnRight(15);
    expectNear(steps.right, initialFrame.right, 1e-10);  // the short degree factor adds up
    expectNear(steps.down, initialFrame.down, 1e-10);
    expectNear(steps.forward, initialFrame.forward, 1e-10);

    struct Pair { void (ViewFrame::*turn)(double); void (ViewFrame::*partner)(double); };
    const std::vector<Pair> pairs = {
        {&ViewFrame::turnRight, &ViewFrame::turnLeft},
        {&ViewFrame::turnUp, &ViewFrame::turnDown},
        {&ViewFrame::rollClockwise, &ViewFrame::rollAnticlockwise},
    };
    // A tilted start mixes the coordinates, so that agreement does not rest on the zeros of the
    // initial frame.
    ViewFrame start = initialFrame;
    start.turnUp(20);
    start.rollClockwise(33);
    for (const Pair& p : pairs) {
        ViewFrame a = start, b = start;
        (a.*p.turn)(-25);
        (b.*p.partner)(25);
        expectNear(a.right, b.right, 1e-11);
        expectNear(a.down, b.down, 1e-11);
        expectNear(a.forward, b.forward, 1e-11);
    }
}

TEST(ViewFrameTest, BlendNormalisesEachAxis) {
    ViewFrame to = initialFrame;
    to.turnRight(90);
    ViewFrame f;
    // f needs no earlier value, and the ends t = 0 and t = 1 must give the input frames exactly.
    f.blend(0, initialFrame, to);
    EXPECT_EQ(f, initialFrame);
    f.blend(1, initialFrame, to);
    EXPECT_EQ(f, to);

    f.blend(0.5, initialFrame, to);
    const double h = std::sqrt(0.5);
    expectNear(f.right, {h, -h, 0});
    expectNear(f.forward, {h, h, 0});
    EXPECT_EQ(f.down, initialFrame.down);

    // A quarter of the way: the axis is from + t (to - from), scaled to unit length.
    f.blend(0.25, initialFrame, to);
    // The length is 0.7906, so right is (0.949, -0.316, 0). That is 18.4 degrees of the turn, not
    // 22.5: equal steps of t are not equal angles.
    const double len = std::sqrt(0.75 * 0.75 + 0.25 * 0.25);
    expectNear(f.right, {0.75 / len, -0.25 / len, 0});
}

TEST(ViewStateTest, DerivedConstants) {
    EXPECT_EQ(auPerLightYear, 63279.5f);
    // 63279.5 * 8388608, a whole number that a double holds exactly.
    EXPECT_EQ(auPerUnit, 530826919936.0);
    EXPECT_EQ(lightYear * lyPerUnit, 1.0);
    EXPECT_EQ(astronomicalUnit, 1 / auPerUnit);
    EXPECT_NEAR(astronomicalUnit * 63279.5 / lightYear, 1.0, 1e-15);
    EXPECT_NEAR(au1000 / lightYear, 0.0158, 0.00005);

    struct Case { const char* name; double value; double expected; };
    const std::vector<Case> cases = {
        {"pcPerUnit", pcPerUnit, 2571930.34094},
        {"lightYear", lightYear, 1.19209289551e-7},
        {"astronomicalUnit", astronomicalUnit, 1.88385321551e-12},
        {"au1000", au1000, 1.88385321551e-9},
        {"ly0p001", ly0p001, 1.19209289551e-10},
        {"ly0p01", ly0p01, 1.19209289551e-9},
        {"ly0p1", ly0p1, 1.19209289551e-8},
        {"ly10", ly10, 1.19209289551e-6},
        {"ly100", ly100, 1.19209289551e-5},
        {"ly1000", ly1000, 1.19209289551e-4},
        {"ly5000", ly5000, 5.96046447754e-4},
        {"ly10000", ly10000, 1.19209289551e-3},
        {"ly25000", ly25000, 2.98023223877e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ratio is compared because the values run from about 1e-12 to 1e6; an absolute
        // tolerance would let the smallest ones pass with any error.
        EXPECT_NEAR(c.value / c.expected, 1.0, 1e-11);
    }
}

TEST(ViewStateTest, StepLengths) {
    // A 1-2-5 series, with the tolerance below scaled to each length.
    const double expectedLy[10] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stepLengths[i] * lyPerUnit, expectedLy[i], 1e-12 * expectedLy[i]);
    }
    // Entries that match a named length must equal it to the last bit.
    EXPECT_EQ(stepLengths[0], ly0p1);
    EXPECT_EQ(stepLengths[3], lightYear);
    EXPECT_EQ(stepLengths[5], lightYear * 5);
    EXPECT_EQ(stepLengths[9], ly100);
}

TEST(ViewStateTest, InitialStateAndReset) {
    resetViewState();
    EXPECT_EQ(cameraPosition, (Point{0, -ly5000, 0}));
    EXPECT_EQ(cameraFrame, initialFrame);
    EXPECT_EQ(warpDirection, (Vector{0, 1, 0}));
    EXPECT_EQ(initialRight, (Vector{1, 0, 0}));
    EXPECT_EQ(initialDown, (Vector{0, 0, -1}));
    EXPECT_EQ(initialForward, (Vector{0, 1, 0}));

    // Every variable the reset is checked for gets a value other than its initial one, so a
    // forgotten assignment shows.
    cameraPosition = Point{1, 2, 3};
    projectedFrom = targetPosition = exploreOrigin = exploreHeading = Point{4, 5, 6};
    pointerDir = candidatesForward = warpDirection = Vector{1, 0, 0};
    cameraFrame.turnUp(12);
    resetViewState();

    const Point origin{0, 0, 0};
    const Vector zero{0, 0, 0};
    EXPECT_EQ(cameraPosition, (Point{0, -ly5000, 0}));
    EXPECT_EQ(projectedFrom, origin);
    EXPECT_EQ(targetPosition, origin);
    EXPECT_EQ(exploreOrigin, origin);
    EXPECT_EQ(exploreHeading, origin);
    EXPECT_EQ(pointerDir, zero);
    EXPECT_EQ(candidatesForward, zero);
    // Unlike the other directions, this one returns to the initial forward axis and not to zero.
    EXPECT_EQ(warpDirection, (Vector{0, 1, 0}));
    EXPECT_EQ(cameraFrame, initialFrame);
}

TEST(ViewStateTest, InitialCameraSeesTheSunAtTheCentre) {
    resetViewState();
    // The camera is 5000 light years down the y axis, so the difference has a single nonzero
    // component and normalises to exactly (0, 1, 0); hence the exact comparisons.
    const Vector toSun = normalised(asVector(Point{0, 0, 0} - cameraPosition));
    EXPECT_EQ(dot(toSun, cameraFrame.right), 0.0);
    EXPECT_EQ(dot(toSun, cameraFrame.down), 0.0);
    EXPECT_EQ(dot(toSun, cameraFrame.forward), 1.0);
}
