#include "converter/core/vltmath.h"

#include <cmath>
#include <stdexcept>

namespace vlt {

Matrix3x3 IdentityMatrix() {
    Matrix3x3 m;
    m.m11 = m.m22 = m.m33 = 1;
    return m;
}

Vector3D VectorScaleD(const Vector3D& v, double s) { return {v.X * s, v.Y * s, v.Z * s}; }

Vector3D VectorDivideD(const Vector3D& v, double s) {
    if (s == 0) return v;
    return {v.X / s, v.Y / s, v.Z / s};
}

double VectorLengthD(const Vector3D& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

Vector3D VectorNormalizeD(const Vector3D& v, bool& degenerate) {
    const double length = VectorLengthD(v);
    degenerate = length < 1e-7;
    return degenerate ? v : VectorDivideD(v, length);
}

Vector3D VectorAddD(const Vector3D& a, const Vector3D& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vector3D VectorSubtractD(const Vector3D& a, const Vector3D& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

Vector3D VectorCrossD(const Vector3D& a, const Vector3D& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

namespace {

// cos and sin of an angle in degrees whose radians are held in single precision.
void cosSin(float degrees, float& c, float& s) {
    const float radians = static_cast<float>(degrees * kDegToRad);
    c = static_cast<float>(std::cos(static_cast<double>(radians)));
    s = static_cast<float>(std::sin(static_cast<double>(radians)));
}

}  // namespace

Matrix3x3 RotationX(float degrees) {
    float c, s;
    cosSin(degrees, c, s);
    Matrix3x3 m = IdentityMatrix();
    m.m22 = c, m.m23 = s, m.m32 = -s, m.m33 = c;
    return m;
}

Matrix3x3 RotationY(float degrees) {
    float c, s;
    cosSin(degrees, c, s);
    Matrix3x3 m = IdentityMatrix();
    m.m11 = c, m.m13 = -s, m.m31 = s, m.m33 = c;
    return m;
}

Matrix3x3 RotationZ(float degrees) {
    float c, s;
    cosSin(degrees, c, s);
    Matrix3x3 m = IdentityMatrix();
    m.m11 = c, m.m12 = s, m.m21 = -s, m.m22 = c;
    return m;
}

Matrix3x3 MatrixMultiply(const Matrix3x3& a, const Matrix3x3& b) {
    const float A[3][3] = {{a.m11, a.m12, a.m13}, {a.m21, a.m22, a.m23}, {a.m31, a.m32, a.m33}};
    const float B[3][3] = {{b.m11, b.m12, b.m13}, {b.m21, b.m22, b.m23}, {b.m31, b.m32, b.m33}};
    float R[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) sum += B[i][k] * A[k][j];
            R[i][j] = sum;
        }
    return {R[0][0], R[0][1], R[0][2], R[1][0], R[1][1], R[1][2], R[2][0], R[2][1], R[2][2]};
}

float Atan2(float y, float x) {
    const float pi = static_cast<float>(kPi);
    if (y == 0) return x >= 0 ? 0.0f : pi;
    if (y < 0 && x <= 0) return -std::atan(x / y) - pi / 2;
    if (y > 0 && x <= 0) return std::atan(-x / y) + pi / 2;
    return std::atan(y / x);
}

float ArcSin(float x) {
    if (!(x > -1 && x < 1)) throw std::domain_error("ArcSin outside -1 < x < 1");
    return std::atan(x / std::sqrt(1 - x * x));
}

}  // namespace vlt
