#pragma once

// Row-vector 3D math with the conventions of the Direct3D utility library: a point transforms as
// v' = v * M, translation sits in row 3, and in A * B the transform A acts first. Space is
// left-handed (x right, y up, z away from the viewer); projections map depth to 0..1.

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Matrix {
    // m[row][column]; identity by default.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    bool operator==(const Matrix&) const = default;
};

Matrix matrixIdentity();
// a * b: a acts first.
Matrix matrixMultiply(const Matrix& a, const Matrix& b);
Matrix operator*(const Matrix& a, const Matrix& b);

Matrix matrixTranslation(float x, float y, float z);
Matrix matrixScaling(float x, float y, float z);
// Angles in radians; positive angles turn y toward z (X), z toward x (Y) and x toward y (Z).
Matrix matrixRotationX(float angle);
Matrix matrixRotationY(float angle);
Matrix matrixRotationZ(float angle);

// Left-handed camera at eye looking at at.
Matrix matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Left-handed perspective; view depth zn..zf maps to 0..1 after the divide by w.
Matrix matrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf);

// Full 4-vector product of (x, y, z, w) with m.
void transformVector4(const float in[4], const Matrix& m, float out[4]);
// v (w = 1) through m, divided by the resulting w.
Vector3 transformCoord(const Vector3& v, const Matrix& m);
// Direction through the upper 3x3 part of m (no translation).
Vector3 transformNormal(const Vector3& v, const Matrix& m);

Vector3 normalize(const Vector3& v);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
