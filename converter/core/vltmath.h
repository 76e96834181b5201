#pragma once
// Vector, matrix and angle arithmetic of the converter: the rotations of a
// luminaire to an orientation matrix and back.
namespace vlt {

// The constants the arithmetic relies on.
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegToRad = kPi / 180.0;

struct Vector3D {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// Nine single-precision numbers in row order.
struct Matrix3x3 {
    float m11 = 0, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 0, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 0;
};

Matrix3x3 IdentityMatrix();

Vector3D VectorScaleD(const Vector3D& v, double s);
// v unchanged when s is 0.
Vector3D VectorDivideD(const Vector3D& v, double s);
double VectorLengthD(const Vector3D& v);
// v divided by its length; v unchanged and degenerate when shorter than 1e-7.
Vector3D VectorNormalizeD(const Vector3D& v, bool& degenerate);
Vector3D VectorAddD(const Vector3D& a, const Vector3D& b);
Vector3D VectorSubtractD(const Vector3D& a, const Vector3D& b);
Vector3D VectorCrossD(const Vector3D& a, const Vector3D& b);

// Rotation matrices for an angle in degrees; the angle is turned into
// radians in single precision.
Matrix3x3 RotationX(float degrees);
Matrix3x3 RotationY(float degrees);
Matrix3x3 RotationZ(float degrees);
// The product b·a: the second operand stands on the left.
Matrix3x3 MatrixMultiply(const Matrix3x3& a, const Matrix3x3& b);

// The angle of the direction (x, y) in radians, -pi < angle <= pi.
float Atan2(float y, float x);
// Defined for -1 < x < 1; anything else throws std::domain_error.
float ArcSin(float x);

}  // namespace vlt
