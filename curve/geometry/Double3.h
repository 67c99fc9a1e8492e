#pragma once

#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// A 3-vector in double precision, for the polynomial work of the closest-point searches.
struct Double3 {
    double x = 0, y = 0, z = 0;

    Double3() = default;
    Double3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit Double3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}

    friend Double3 operator+(Double3 a, Double3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Double3 operator-(Double3 a, Double3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Double3 operator-(Double3 a) { return {-a.x, -a.y, -a.z}; }
    friend Double3 operator*(double f, Double3 a) { return {f * a.x, f * a.y, f * a.z}; }
    friend double Dot(Double3 a, Double3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    friend Double3 Cross(Double3 a, Double3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

// Power-form coefficients of the cubic Bezier through p0..p3: B(t) = k3 t^3 + k2 t^2 + k1 t + k0.
struct CubicPowerForm {
    Double3 k3, k2, k1, k0;

    CubicPowerForm(Double3 p0, Double3 p1, Double3 p2, Double3 p3)
        : k3(-p0 + 3 * p1 - 3 * p2 + p3), k2(3 * p0 - 6 * p1 + 3 * p2), k1(3 * p1 - 3 * p0), k0(p0) {}
};

}  // namespace Marrowby::Quillon
