// The camera's orientation: right, down and forward unit axes.
#pragma once
#include "geometry/vector.h"

struct ViewFrame {
    Vector right, down, forward;
    constexpr ViewFrame() = default;
    constexpr ViewFrame(const Vector& r, const Vector& d, const Vector& f) : right(r), down(d), forward(f) {}
    bool operator==(const ViewFrame&) const = default;

    void turnRight(double degrees) { rotatePair(forward, right, degrees); }
    void turnLeft(double degrees) { rotatePair(right, forward, degrees); }
    void turnUp(double degrees) { rotatePair(down, forward, degrees); }
    void turnDown(double degrees) { rotatePair(forward, down, degrees); }
    void rollClockwise(double degrees) { rotatePair(down, right, degrees); }
    void rollAnticlockwise(double degrees) { rotatePair(right, down, degrees); }

    // Each axis independently: normalised(from + t (to - from)).
    void blend(double t, const ViewFrame& from, const ViewFrame& to) {
        right = blendAxis(t, from.right, to.right);
        down = blendAxis(t, from.down, to.down);
        forward = blendAxis(t, from.forward, to.forward);
    }

private:
    // Turns P towards Q by the angle; Q follows using the saved old P.
    static void rotatePair(Vector& p, Vector& q, double degrees) {
        const Vector oldP = p;
        p = rotateInPlane(degrees, p, q);
        q = rotateInPlane(degrees, q, -oldP);
    }
    static Vector blendAxis(double t, const Vector& from, const Vector& to) {
        Vector v{to.x - from.x, to.y - from.y, to.z - from.z};
        v = Vector{v.x * t + from.x, v.y * t + from.y, v.z * t + from.z};
        return normalised(v);
    }
};
