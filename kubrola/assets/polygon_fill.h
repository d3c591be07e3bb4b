#pragma once

#include <QPointF>
#include <array>
#include <vector>

// A closed outline as a ring of points (the last joins the first).
using Loop = std::vector<QPointF>;

// Twice the signed area of a loop: positive when it turns clockwise with y pointing down (the
// way an outline runs with its inside to the right), negative for the holes inside such one.
double signedArea2(const Loop& loop);

// The loop with the points dropped that lie within tolerance of the line through their kept
// neighbours (Douglas-Peucker), so straight runs become single edges.
Loop simplifyLoop(const Loop& loop, double tolerance);

// Triangles filling the region that the loops bound: outlines with positive signedArea2 and,
// inside them, holes with negative. Each region is cut into n - 2 triangles for its n corners,
// holes joined in along bridges; together they cover the region exactly once.
std::vector<std::array<QPointF, 3>> fillLoops(const std::vector<Loop>& loops);
