// Warp travel, the continuous motions and the motion profile.
#include <gtest/gtest.h>

#include <cmath>

#include "flight/motion.h"
#include "geometry/view_state.h"
#include "journeys/travel.h"
#include "projection/projection.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "support/distances.h"
#include "support/machine_runner.h"

namespace {

// A frame looking along the catalogue's -y axis, away from the Sun when the
// camera is on the -y side.
const ViewFrame facingMinusY{{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};

}  // namespace

TEST(MotionProfile, FastAndSmoothColumns) {
    struct Row {
        uint8_t fast;
        uint16_t travel, face, leg, exploreFace, nearFace;
        float spin, step;
    };
    const Row rows[] = {
        {1, 1, 1, 10, 5, 1, 5.0f, 2.0f},
        {0, 20, 20, 20, 10, 5, 2.0f, 1.0f},
        {1, 1, 1, 10, 5, 1, 5.0f, 2.0f},  // and back again
    };
    resetFlight();
    for (const Row& row : rows) {
        fastMode = row.fast;
        applyMotionProfile();
        SCOPED_TRACE(static_cast<int>(row.fast));
        EXPECT_EQ(travelSteps, row.travel);
        EXPECT_EQ(faceSteps, row.face);
        EXPECT_EQ(exploreLegSteps, row.leg);
        EXPECT_EQ(exploreFaceSteps, row.exploreFace);
        EXPECT_EQ(nearFaceSteps, row.nearFace);
        EXPECT_EQ(spinAngle, row.spin);
        EXPECT_EQ(stepAngle, row.step);
    }
}

TEST(MotionProfile, ResetGivesTheStartingState) {
    warpOn = 1;
    warpReversed = 0;
    speedLevel = 9;
    fastMode = 0;
    applyMotionProfile();
    leftDrift = 1;
    // The warp switches belong to the status panel that shows them; the
    // flight's reset applies the profile they name.
    resetStatusLines();
    resetFlight();
    EXPECT_EQ(warpOn, 0);
    EXPECT_EQ(warpReversed, 1);
    EXPECT_EQ(speedLevel, 3);
    EXPECT_EQ(fastMode, 1);
    EXPECT_EQ(travelSteps, 1);
    EXPECT_EQ(spinAngle, 5.0f);
    EXPECT_FALSE(anyMotionFlagOn());
}

namespace {
uint8_t* const motionFlags[] = {&pitchUpSpin, &pitchDownSpin, &turnRightSpin, &turnLeftSpin, &clockwiseRoll,
                                &anticlockwiseRoll, &upDrift, &downDrift, &rightDrift, &leftDrift};
}

TEST(MotionFlags, AnyFlagAndStopAll) {
    resetFlight();
    resetJourneys();
    EXPECT_FALSE(anyMotionFlagOn());
    for (uint8_t* flag : motionFlags) {
        *flag = 1;
        EXPECT_TRUE(anyMotionFlagOn());
        *flag = 0;
    }
    // Warp and exploring are not among the ten flags.
    warpOn = 1;
    exploreOn = 1;
    EXPECT_FALSE(anyMotionFlagOn());

    for (uint8_t* flag : motionFlags) *flag = 1;
    speedLevel = 7;
    warpReversed = 1;
    stopAllMotions();
    EXPECT_FALSE(anyMotionFlagOn());
    EXPECT_EQ(warpOn, 0);
    EXPECT_EQ(exploreOn, 0);
    EXPECT_EQ(speedLevel, 7);   // settings survive
    EXPECT_EQ(warpReversed, 1);
}

TEST(AdvanceMotions, EachRotationFlagTurnsTheFrameOnce) {
    using Rotation = void (ViewFrame::*)(double);
    struct Row { uint8_t* flag; Rotation rotation; };
    const Row rows[] = {
        {&pitchUpSpin, &ViewFrame::turnUp},         {&pitchDownSpin, &ViewFrame::turnDown},
        {&turnRightSpin, &ViewFrame::turnRight},    {&turnLeftSpin, &ViewFrame::turnLeft},
        {&clockwiseRoll, &ViewFrame::rollClockwise}, {&anticlockwiseRoll, &ViewFrame::rollAnticlockwise},
    };
    for (const int fast : {1, 0}) {
        for (const Row& row : rows) {
            resetProgramState();
            fastMode = static_cast<uint8_t>(fast);
            applyMotionProfile();
            *row.flag = 1;
            ViewFrame expected = cameraFrame;
            (expected.*row.rotation)(fast ? 5.0 : 2.0);
            const Point before = cameraPosition;
            advanceMotions();
            EXPECT_EQ(cameraFrame, expected);
            EXPECT_EQ(cameraPosition, before);
            EXPECT_EQ(motionHappened, 1);
        }
    }
}

TEST(AdvanceMotions, NothingOnMovesNothing) {
    onMachine([] {
        const Point position = cameraPosition;
        const ViewFrame frame = cameraFrame;
        motionHappened = 0;
        advanceMotions();
        EXPECT_EQ(motionHappened, 0);
        EXPECT_EQ(cameraPosition, position);
        EXPECT_EQ(cameraFrame, frame);
    });
}

TEST(AdvanceMotions, EachDriftMovesOneStepAlongItsAxis) {
    onMachine([] {
        struct Row { uint8_t* flag; Vector axis; };
        const Row rows[] = {
            {&upDrift, -cameraFrame.down},
            {&downDrift, cameraFrame.down},
            {&rightDrift, cameraFrame.right},
            {&leftDrift, -cameraFrame.right},
        };
        speedLevel = 6;  // 10 ly
        for (const Row& row : rows) {
            stopAllMotions();
            *row.flag = 1;
            motionHappened = 0;
            const Point before = cameraPosition;
            advanceMotions();
            Point expected = before;
            expected.addScaled(row.axis, ly(10));
            EXPECT_EQ(cameraPosition, expected);
            EXPECT_EQ(motionHappened, 1);
            // The per-star data follows the camera at once.
            EXPECT_EQ(projectedFrom, cameraPosition);
        }
    });
}

TEST(AdvanceMotions, SpinComesBeforeTheDriftAlongTheTurnedAxis) {
    onMachine([] {
        turnRightSpin = 1;
        rightDrift = 1;
        speedLevel = 3;  // 1 ly
        const Point before = cameraPosition;
        ViewFrame turned = cameraFrame;
        turned.turnRight(spinAngle);
        advanceMotions();
        EXPECT_EQ(cameraFrame, turned);
        Point expected = before;
        expected.addScaled(turned.right, ly(1));
        EXPECT_EQ(cameraPosition, expected);
        // Not along the old right axis, which was (1, 0, 0).
        EXPECT_GT(std::fabs(cameraPosition.y - before.y), ly(0.05));
    });
}

TEST(AdvanceMotions, WarpAndDriftInOneFrame) {
    onMachine([] {
        upDrift = 1;
        warpOn = 1;
        warpReversed = 0;
        warpDirection = cameraFrame.forward;
        speedLevel = 5;  // 5 ly
        const Point before = cameraPosition;
        advanceMotions();
        Point expected = before;
        expected.addScaled(-cameraFrame.down, ly(5));
        expected.addScaled(warpDirection, ly(5));
        EXPECT_EQ(cameraPosition, expected);
        EXPECT_EQ(motionHappened, 1);
    });
}

TEST(WarpStep, MovesOneSignedStepAlongTheWarpDirection) {
    onMachine([] {
        for (const int reversed : {0, 1}) {
            for (const int level : {0, 3, 9}) {
                warpReversed = static_cast<uint16_t>(reversed);
                speedLevel = static_cast<uint8_t>(level);
                warpDirection = normalised(Vector{0.3, 0.9, -0.2});
                const Point before = cameraPosition;
                const ViewFrame frame = cameraFrame;
                warpStep();
                Point expected = before;
                expected.addScaled(warpDirection, reversed ? -stepLengths[level] : stepLengths[level]);
                EXPECT_EQ(cameraPosition, expected);
                EXPECT_EQ(cameraFrame, frame);   // no turn-back inside the neighbourhood
                EXPECT_EQ(warpReversed, reversed);
            }
        }
    });
}

namespace {
// Camera `distanceLy` out on the -y axis; warp along `frame`'s forward axis.
void placeForWarp(double distanceLy, const ViewFrame& frame, uint16_t reversed, uint8_t level) {
    cameraPosition = Point{0, -ly(distanceLy), 0};
    cameraFrame = frame;
    updateStarDirections();
    warpOn = 1;
    warpDirection = frame.forward;
    warpReversed = reversed;
    speedLevel = level;
}

// facingMinusY turned away from the straight line out, so that the turn
// back to the Sun is not a plain half turn.
ViewFrame obliquelyOut(double right, double up) {
    ViewFrame f = facingMinusY;
    f.turnRight(right);
    f.turnUp(up);
    return f;
}

// The Sun's angles off the line of sight, left-right and up-down, in degrees.
void sunAngles(double& horizontal, double& vertical) {
    const Vector toSun = normalised(asVector(targetPosition - cameraPosition));
    const double f = dot(toSun, cameraFrame.forward);
    horizontal = std::atan2(dot(toSun, cameraFrame.right), f) / radiansPerDegree;
    vertical = std::atan2(dot(toSun, cameraFrame.down), f) / radiansPerDegree;
}

enum class Nearest { asComputed, empty };

struct WarpCase {
    const char* what;
    double startLy;       // out on the -y axis
    ViewFrame frame;      // its forward axis is the warp direction
    uint16_t reversed;
    uint8_t level;
    Nearest nearest;
    int16_t cpuIs386;
    bool turnsBack;
    double afterLy;       // from the Sun after this step, or after a turn-back after the next one
};
}  // namespace

// One warp step each: a step along the warp direction, or at an edge (or
// with nothing in front, on a 386) a turn back to the Sun that leaves the
// camera where it was, the Sun centred within half the 0.1-degree fine step
// in each direction, the warp running forwards along the new line of sight.
TEST(WarpStep, MovesOrTurnsBackAtTheEdges) {
    onMachine([] {
        const ViewFrame facingSun = cameraFrame;
        const WarpCase cases[] = {
            {"inner edge, outwards at 100 ly", 9950, facingMinusY, 0, 9, Nearest::asComputed, 1, true, 9850},
            {"reversed, backing away from the Sun", 9999.5, facingSun, 1, 3, Nearest::asComputed, 1, true, 9998.5},
            {"just inside the inner edge", 9999.85, facingMinusY, 0, 0, Nearest::asComputed, 1, false, 9999.95},
            {"just past the inner edge", 9999.95, facingMinusY, 0, 0, Nearest::asComputed, 1, true, 9999.85},
            {"beyond the inner edge the outer edge is the limit", 10000.5, facingMinusY, 0, 9, Nearest::asComputed,
             1, false, 10100.5},
            {"outer edge", 24950, facingMinusY, 0, 9, Nearest::asComputed, 1, true, 24850},
            {"inside 10000 ly again the inner edge counts", 9995, facingMinusY, 0, 6, Nearest::asComputed, 1, true,
             9985},
            {"beyond the outer edge inwards still moves", 26000, facingSun, 0, 0, Nearest::asComputed, 1, false,
             25999.9},
            {"beyond the outer edge outwards turns back", 26000, facingMinusY, 0, 0, Nearest::asComputed, 1, true,
             25999.9},
            // The camera has not moved, so the list is not recomputed: still
            // nothing in front, and the next step turns back again.
            {"nothing in front on a 386", 5000, facingMinusY, 0, 3, Nearest::empty, 1, true, 5000},
            {"nothing in front below the 386 goes on", 5000, facingMinusY, 0, 3, Nearest::empty, 0, false, 5001},
            {"obliquely out, right and up", 9999, obliquelyOut(37.3, 21.7), 0, 6, Nearest::asComputed, 1, true, 9989},
            {"obliquely out, left and down", 9999, obliquelyOut(-52.6, -33.1), 0, 6, Nearest::asComputed, 1, true,
             9989},
            {"obliquely out, nearly sideways", 9999, obliquelyOut(71.45, 8.35), 0, 6, Nearest::asComputed, 1, true,
             9989},
        };
        for (const WarpCase& c : cases) {
            SCOPED_TRACE(c.what);
            cpuIs386 = 1;
            placeForWarp(c.startLy, c.frame, c.reversed, c.level);
            if (c.nearest == Nearest::empty)
                for (StarIndex& s : nearestStars) s = noStar;
            cpuIs386 = c.cpuIs386;
            const Point start = cameraPosition;
            warpStep();
            EXPECT_EQ(warpOn, 1);
            if (c.turnsBack) {
                EXPECT_NEAR(lyBetween(cameraPosition, start), 0.0, 1e-9) << "no move";
                double horizontal = 0, vertical = 0;
                sunAngles(horizontal, vertical);
                EXPECT_LE(std::fabs(horizontal), 0.05 + 1e-9);
                EXPECT_LE(std::fabs(vertical), 0.05 + 1e-9);
                EXPECT_EQ(warpDirection, cameraFrame.forward);
                EXPECT_EQ(warpReversed, 0);
                warpStep();  // the next frame carries the camera towards the Sun
            } else {
                EXPECT_EQ(cameraFrame, c.frame);
                EXPECT_EQ(warpReversed, c.reversed);
            }
            EXPECT_NEAR(cameraPosition.length() * lyPerUnit, c.afterLy, 1e-3);
        }
        cpuIs386 = 1;
    });
}

TEST(WarpStep, RunsOncePerFrameThroughAdvanceMotions) {
    onMachine([] {
        placeForWarp(100, cameraFrame, 0, 3);
        for (int frame = 0; frame < 5; ++frame) {
            motionHappened = 0;
            advanceMotions();
            EXPECT_EQ(motionHappened, 1);
        }
        EXPECT_NEAR(cameraPosition.length(), ly(95), ly(1e-6));
    });
}
