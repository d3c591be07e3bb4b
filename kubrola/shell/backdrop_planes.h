#pragma once

#include <array>

#include "platform/device/device_math.h"

// Where the two moving backdrop planes stand: the template square scaled, tilted about x and
// moved far behind the well, one above and one below.
Matrix upperPlaneWorld();
Matrix lowerPlaneWorld();

// A band across a moving plane between two template y values (the template runs from -0.5 to
// 0.5 along both axes), and whether its picture is shrunk anywhere in it, so that it needs the
// mip chain; a magnified band is sampled from the picture alone, which looks the same.
struct PlaneBand {
    float from = -0.5f;
    float to = 0.5f;
    bool minified = true;
};

inline constexpr int kMostPlaneBands = 2;

struct PlaneBands {
    std::array<PlaneBand, kMostPlaneBands> bands{};
    int count = 1;
};

// What a camera at eye with view and projection sees of the plane placed by world, in a viewport
// of width x height pixels, with texelsAcross x texelsDown picture texels over the whole plane:
// the plane is left out beyond the line where it passes behind the plane placed by other (which
// hides it there), and the rest is cut where its picture turns from magnified to minified. A
// placement for which these do not hold (a plane turned about another axis) gives one band, the
// whole plane, minified.
PlaneBands planeBands(const Matrix& world, const Matrix& other, Vector3 eye, const Matrix& view,
                      const Matrix& projection, int width, int height, float texelsAcross,
                      float texelsDown);
