#include "shell/backdrop_planes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPlaneSize = 120.0f;
// Past the crossing, each plane is kept for this much more of its length (over a world unit),
// so the depth test still decides the pixels along the seam.
constexpr double kCrossingMargin = 0.01;
// A band counts as magnified only where the level of detail stays this far below 0: the
// renderer estimates it over blocks of pixels.
constexpr double kMagnifiedLod = -0.1;
constexpr int kLodSteps = 512;
constexpr double kTiny = 1e-6;

struct Vec {
    double x, y, z;
};

Vec row(const Matrix& m, int r) {
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec minus(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double length(Vec a) {
    return std::sqrt(dot(a, a));
}

// The template y range of the plane that lies on the eye's side of the other plane.
bool seenRange(const Matrix& world, const Matrix& other, Vector3 eye, double& from, double& to) {
    from = -0.5;
    to = 0.5;
    const Vec normal = cross(row(other, 0), row(other, 1));
    const Vec origin = row(other, 3);
    const Vec across = row(world, 0);
    const double alongY = dot(normal, row(world, 1));
    // Only a crossing that runs straight across the plane's rows cuts it into two bands.
    if (std::abs(dot(normal, across)) > kTiny * length(normal) * length(across) ||
        std::abs(alongY) < kTiny) {
        return true;
    }
    const double offset = dot(normal, minus(row(world, 3), origin));
    const double eyeSide = dot(normal, minus(Vec{eye.x, eye.y, eye.z}, origin));
    const double crossing = -offset / alongY;
    // Template y grows away from the eye's side where alongY has the other sign.
    if ((alongY > 0) == (eyeSide > 0)) {
        from = std::max(from, crossing - kCrossingMargin);
    } else {
        to = std::min(to, crossing + kCrossingMargin);
    }
    return from < to;
}

// The plane's template point (a, y) in clip space is affine in a and y.
struct ClipMap {
    Matrix m;  // world x view x projection

    bool rowsLevel() const {
        const double scale = std::abs(m.m[0][0]) + kTiny;
        return std::abs(m.m[0][1]) < kTiny * scale && std::abs(m.m[0][3]) < kTiny * scale &&
               std::abs(m.m[0][0]) > kTiny;
    }
    double w(double y) const { return y * m.m[1][3] + m.m[3][3]; }
    // Normalised device y of the plane's row y, and the row at device y.
    double deviceY(double y) const { return (y * m.m[1][1] + m.m[3][1]) / w(y); }
    double rowAt(double deviceY) const {
        return (deviceY * m.m[3][3] - m.m[3][1]) / (m.m[1][1] - deviceY * m.m[1][3]);
    }
    double acrossAt(double deviceX, double y) const {
        return (deviceX * w(y) - y * m.m[1][0] - m.m[3][0]) / m.m[0][0];
    }
};

struct Lod {
    const ClipMap& map;
    int width, height;
    double texelsAcross, texelsDown;

    // Texel position under the pixel (px, py), or false where the plane is not in front.
    bool texel(double px, double py, double& u, double& v) const {
        const double y = map.rowAt(1.0 - 2.0 * py / height);
        if (map.w(y) <= 0) {
            return false;
        }
        u = map.acrossAt(2.0 * px / width - 1.0, y) * texelsAcross;
        v = y * texelsDown;
        return true;
    }

    // log2 of the texels one pixel step covers at (px, py), as mipmapping measures it.
    double at(double px, double py) const {
        double u = 0, v = 0, ux = 0, vx = 0, uy = 0, vy = 0;
        if (!texel(px, py, u, v) || !texel(px + 1, py, ux, vx) || !texel(px, py + 1, uy, vy)) {
            return -1e9;
        }
        const double rho = std::max(std::hypot(ux - u, vx - v), std::hypot(uy - u, vy - v));
        return std::log2(std::max(rho, 1e-12));
    }

    // The most any pixel of the plane's row y shrinks the picture; -inf off screen.
    double ofRow(double y) const {
        const double py = (1.0 - map.deviceY(y)) / 2.0 * height;
        if (map.w(y) <= 0 || py < 0 || py > height) {
            return -1e9;
        }
        // Along a row the sideways stretch grows toward the edges.
        return std::max({at(0, py), at(width / 2.0, py), at(width - 1.0, py)});
    }
};

}  // namespace

Matrix upperPlaneWorld() {
    return matrixScaling(kPlaneSize, kPlaneSize, 1.0f) * matrixRotationX(-1.208305f) *
           matrixTranslation(0.0f, 5.0f, 40.0f);
}

Matrix lowerPlaneWorld() {
    return matrixScaling(kPlaneSize, kPlaneSize, 1.0f) * matrixRotationX(1.495997f) *
           matrixTranslation(0.0f, -13.0f, 40.0f);
}

PlaneBands planeBands(const Matrix& world, const Matrix& other, Vector3 eye, const Matrix& view,
                      const Matrix& projection, int width, int height, float texelsAcross,
                      float texelsDown) {
    PlaneBands whole;
    double from = -0.5, to = 0.5;
    const ClipMap map{world * view * projection};
    if (width <= 0 || height <= 0 || !map.rowsLevel() || !seenRange(world, other, eye, from, to)) {
        return whole;
    }
    const Lod lod{map, width, height, texelsAcross, texelsDown};
    // From the near end of the seen range to the far end, the last row still magnified.
    const bool nearAtFrom = map.w(from) < map.w(to);
    const double nearEnd = nearAtFrom ? from : to;
    const double farEnd = nearAtFrom ? to : from;
    double split = nearEnd;
    for (int i = 0; i <= kLodSteps; ++i) {
        const double y = nearEnd + (farEnd - nearEnd) * i / kLodSteps;
        if (lod.ofRow(y) > kMagnifiedLod) {
            break;
        }
        split = y;
    }
    PlaneBands result;
    const auto band = [](double a, double b, bool minified) {
        return PlaneBand{static_cast<float>(std::min(a, b)), static_cast<float>(std::max(a, b)),
                         minified};
    };
    if (split == nearEnd) {
        result.bands[0] = band(from, to, true);
        return result;
    }
    result.bands[0] = band(nearEnd, split, false);
    if (split != farEnd) {
        result.bands[1] = band(split, farEnd, true);
        result.count = 2;
    }
    return result;
}
