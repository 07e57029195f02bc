// Turning the camera in place toward a point by trial rotations.
#include "flight/turning.h"

#include "geometry/view_state.h"
#include "projection/projection.h"

namespace {

using Rotation = void (ViewFrame::*)(double);

// Tries one step each way and keeps stepping the better way while each step
// strictly brings the forward axis closer to p. Ties go to `second`.
void climb(const Point& p, double stepDegrees, Rotation first, Rotation second) {
    double best = dot(p, cameraFrame.forward);

    ViewFrame a = cameraFrame;
    (a.*first)(stepDegrees);
    const double sa = dot(p, a.forward);
    ViewFrame b = cameraFrame;
    (b.*second)(stepDegrees);
    const double sb = dot(p, b.forward);

    Rotation turn = second;
    ViewFrame trial = b;
    double score = sb;
    if (sa > sb) {
        turn = first;
        trial = a;
        score = sa;
    }
    while (score > best) {
        best = score;
        cameraFrame = trial;
        takeViewSnapshot();
        (trial.*turn)(stepDegrees);
        score = dot(p, trial.forward);
    }
}

}  // namespace

void turnToward(const Point& target, double stepDegrees) {
    if (target == cameraPosition) return;
    const Point p = target - cameraPosition;
    // Horizontal first (about the down axis), then vertical (about the right
    // axis), which keeps the horizontal alignment.
    climb(p, stepDegrees, &ViewFrame::turnRight, &ViewFrame::turnLeft);
    climb(p, stepDegrees, &ViewFrame::turnUp, &ViewFrame::turnDown);
}
