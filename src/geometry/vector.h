// Double-precision value types: Vector for directions and axes, Point for
// positions in the neighbourhood (1.0 = 2147483640 catalogue units).
#pragma once
#include <cmath>
#include "catalog/catalog.h"

constexpr double catalogUnitsPerPoint = 2147483640.0;
constexpr double radiansPerDegree = 0.0174532925199;

struct Vector {
    double x = 0, y = 0, z = 0;
    constexpr Vector() = default;
    constexpr Vector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    Vector operator-() const { return {-x, -y, -z}; }
    bool operator==(const Vector&) const = default;

    void normalise() {
        const double len = std::sqrt(x * x + y * y + z * z);
        x /= len; y /= len; z /= len;
    }
    // target = cos(angle) a + sin(angle) b, angle in radians
    void combineCosSin(double angle, const Vector& a, const Vector& b) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        x = c * a.x + s * b.x;
        y = c * a.y + s * b.y;
        z = c * a.z + s * b.z;
    }
};

inline double dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector normalised(const Vector& v) {
    Vector r = v;
    r.normalise();
    return r;
}

// cos(angle) a + sin(angle) b with the angle in degrees; whole quarter turns
// are taken out exactly so only the remainder goes through cos and sin.
inline Vector rotateInPlane(double angle, Vector a, Vector b) {
    if (angle < 0) angle += 360;
    if (angle > 360) angle -= 360;
    for (int quarter = 0; quarter < 3; ++quarter) {
        if (angle >= 90) {
            const Vector oldA = a;
            a = b;
            b = -oldA;
            angle -= 90;
        }
    }
    Vector result;
    result.combineCosSin(angle * radiansPerDegree, a, b);
    return result;
}

struct Point {
    double x = 0, y = 0, z = 0;
    constexpr Point() = default;
    constexpr Point(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    Point operator-() const { return {-x, -y, -z}; }
    Point operator-(const Point& q) const { return {x - q.x, y - q.y, z - q.z}; }
    bool operator==(const Point&) const = default;

    void addScaled(const Vector& v, double t) {
        x = v.x * t + x;
        y = v.y * t + y;
        z = v.z * t + z;
    }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline double dot(const Point& p, const Vector& v) { return p.x * v.x + p.y * v.y + p.z * v.z; }
inline Vector asVector(const Point& p) { return {p.x, p.y, p.z}; }
inline Point asPoint(const Vector& v) { return {v.x, v.y, v.z}; }

inline Point fromStar(StarIndex i) {
    const CatalogPosition c = starPosition(i);
    return {static_cast<double>(c.x) / catalogUnitsPerPoint,
            static_cast<double>(c.y) / catalogUnitsPerPoint,
            static_cast<double>(c.z) / catalogUnitsPerPoint};
}
