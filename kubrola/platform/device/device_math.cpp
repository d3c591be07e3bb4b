/*
 * Builds and combines 4x4 matrices and vectors in free functions that share no state. The builders
 * start from a default Matrix, the identity, and overwrite the entries that differ from it, so an
 * entry left out keeps its 0 or 1. Products and transforms rest on transformVector4 and
 * matrixMultiply, the camera on normalize, cross and dot.
 */
#include "platform/device/device_math.h"

#include <cmath>

Matrix matrixIdentity() {
    return Matrix{};
}

// The sum goes into a local matrix, so assigning the result back to a or b is fine.
Matrix matrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
    return matrixMultiply(a, b);
}

Matrix matrixTranslation(float x, float y, float z) {
    Matrix r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix matrixScaling(float x, float y, float z) {
    Matrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix matrixRotationX(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix matrixRotationY(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix matrixRotationZ(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// The axes fill columns 0 to 2 and the last row moves eye to the origin. up must not be parallel
// to the viewing direction: the cross product would be zero and the x and y axes would collapse.
Matrix matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 zAxis = normalize(Vector3{at.x - eye.x, at.y - eye.y, at.z - eye.z});
    const Vector3 xAxis = normalize(cross(up, zAxis));
    const Vector3 yAxis = cross(zAxis, xAxis);
    Matrix r;
    const Vector3 axes[3] = {xAxis, yAxis, zAxis};
    for (int column = 0; column < 3; ++column) {
        r.m[0][column] = axes[column].x;
        r.m[1][column] = axes[column].y;
        r.m[2][column] = axes[column].z;
        r.m[3][column] = -dot(axes[column], eye);
    }
    return r;
}

// With zn 1 and zf 5, m[2][2] is 1.25 and m[3][2] is -1.25: depth 1 gives 0, depth 5 gives 5,
// which w = 5 divides to 1.
Matrix matrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    Matrix r;
    r.m[0][0] = yScale / aspect;
    r.m[1][1] = yScale;
    r.m[2][2] = zf / (zf - zn);
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zn * zf / (zf - zn);
    // Clears the identity's 1, so that w is the view depth alone.
    r.m[3][3] = 0.0f;
    return r;
}

void transformVector4(const float in[4], const Matrix& m, float out[4]) {
    for (int j = 0; j < 4; ++j) {
        out[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + in[3] * m.m[3][j];
    }
}

Vector3 transformCoord(const Vector3& v, const Matrix& m) {
    const float in[4] = {v.x, v.y, v.z, 1.0f};
    float out[4];
    transformVector4(in, m, out);
    // A point on the eye plane has no finite image; keep it unscaled rather than divide by 0.
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    return Vector3{out[0] / w, out[1] / w, out[2] / w};
}

// With w = 0 the translation in row 3 drops out.
Vector3 transformNormal(const Vector3& v, const Matrix& m) {
    const float in[4] = {v.x, v.y, v.z, 0.0f};
    float out[4];
    transformVector4(in, m, out);
    return Vector3{out[0], out[1], out[2]};
}

Vector3 normalize(const Vector3& v) {
    const float length = std::sqrt(dot(v, v));
    // A zero vector has no direction and comes back unchanged instead of as NaN.
    if (length == 0.0f) {
        return v;
    }
    return Vector3{v.x / length, v.y / length, v.z / length};
}

float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
