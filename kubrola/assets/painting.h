#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>

// The bold face used for all lettering, loaded from the installed Debian font files so the
// pictures do not depend on the desktop's font configuration.
QFont letteringFont(int pixelSize);

// The largest scale of letteringFont's 100-pixel outline of text that fits inside box.
double fittingScale(const QString& text, const QSizeF& box);

// The outline of text in letteringFont at that scale (or the fitting one when scale is 0),
// centred in box.
QPainterPath fittedText(const QString& text, const QRectF& box, double scale = 0);

// A deterministic pseudo-random source (the same every run), so the files are reproducible.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

// Smooth noise in 0..1 that repeats every `period` units in x and y, for seamless tiles.
double tileNoise(double x, double y, int period, uint32_t seed);
// Several octaves of tileNoise, from coarse to fine.
double tileFractal(double x, double y, int period, uint32_t seed, int octaves);

QColor mix(const QColor& a, const QColor& b, double t);
