#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

// Helpers shared by the pictures of the generator.

// A bevelled square: face, a light edge along the top and left and a dark edge along the
// bottom and right, each `edge` pixels wide; the corners where they meet split diagonally.
void DrawBevelBlock(QImage& image, const QRect& rect, QColor face, QColor light, QColor dark,
                    int edge);

// Smooth pseudo-random noise in 0..1 (value noise summed over octaves); the same seed and
// position give the same value on every machine.
double FractalNoise(double x, double y, int octaves, unsigned seed);

QImage NewImage(int width, int height, QColor fill = Qt::transparent);
