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

void expectTurnedBackToTheSun(const Point& where) {
    EXPECT_NEAR((cameraPosition - where).length(), 0.0, ly(1e-6));
    EXPECT_LT(degreesBetween(cameraFrame.forward, asVector(targetPosition - cameraPosition)), 0.1);
    EXPECT_EQ(warpDirection, cameraFrame.forward);
    EXPECT_EQ(warpReversed, 0);
    EXPECT_EQ(warpOn, 1);
}
}  // namespace

TEST(WarpStep, TurnsBackAtTheInnerEdge) {
    onMachine([] {
        // 9950 ly out, heading outwards at 100 ly per frame.
        placeForWarp(9950, facingMinusY, 0, 9);
        const Point start = cameraPosition;
        warpStep();
        expectTurnedBackToTheSun(start);
        // The next frame carries the camera 100 ly towards the Sun.
        warpStep();
        EXPECT_NEAR(cameraPosition.length(), ly(9850), ly(1e-3));
    });
}

TEST(WarpStep, ReversedWarpTurnsBackAndRunsForwards) {
    onMachine([] {
        // Looking at the Sun but backing away from it.
        placeForWarp(9999.5, cameraFrame, 1, 3);
        const Point start = cameraPosition;
        warpStep();
        expectTurnedBackToTheSun(start);
        warpStep();
        EXPECT_NEAR(cameraPosition.length(), ly(9998.5), ly(1e-3));
    });
}

TEST(WarpStep, BeyondTheInnerEdgeTheLimitIsTheOuterEdge) {
    onMachine([] {
        placeForWarp(10000.5, facingMinusY, 0, 9);
        warpStep();
        EXPECT_NEAR(cameraPosition.length(), ly(10100.5), ly(1e-3));
        EXPECT_EQ(cameraFrame, facingMinusY);

        placeForWarp(24950, facingMinusY, 0, 9);
        const Point start = cameraPosition;
        warpStep();
        expectTurnedBackToTheSun(start);

        // Inside 10000 ly again, the inner edge counts once more.
        placeForWarp(9995, facingMinusY, 0, 6);
        const Point inner = cameraPosition;
        warpStep();
        expectTurnedBackToTheSun(inner);
    });
}

TEST(WarpStep, FromBeyondTheOuterEdgeWarpInwardsStillMoves) {
    onMachine([] {
        // Looking at the Sun from 26000 ly (reachable with 'W' after 'x').
        placeForWarp(26000, cameraFrame, 0, 0);
        warpStep();
        EXPECT_NEAR(cameraPosition.length(), ly(25999.9), ly(1e-4));
        // Outwards from there it turns back.
        placeForWarp(26000, facingMinusY, 0, 0);
        const Point start = cameraPosition;
        warpStep();
        expectTurnedBackToTheSun(start);
    });
}

TEST(WarpStep, EmptyNearestListTurnsBackOnlyOnA386) {
    onMachine([] {
        ASSERT_EQ(cpuIs386, 1);
        placeForWarp(5000, facingMinusY, 0, 3);
        const Point start = cameraPosition;
        for (StarIndex& s : nearestStars) s = noStar;   // nothing left in front
        warpStep();
        expectTurnedBackToTheSun(start);

        placeForWarp(5000, facingMinusY, 0, 3);
        for (StarIndex& s : nearestStars) s = noStar;
        cpuIs386 = 0;
        warpStep();
        EXPECT_NEAR(cameraPosition.length(), ly(5001), ly(1e-4));
        EXPECT_EQ(cameraFrame, facingMinusY);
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
