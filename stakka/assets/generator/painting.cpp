/*
 * Builds the images other drawing code starts from, fills bevelled squares pixel by pixel and
 * computes repeatable noise. FractalNoise sums ValueNoise at doubling frequencies, and ValueNoise
 * blends four hashed Lattice values with weights eased by Smooth. Nothing is kept between calls,
 * so a result depends on the arguments alone.
 */
#include "painting.h"

#include <cmath>
#include <cstdint>

void DrawBevelBlock(QImage& image, const QRect& rect, QColor face, QColor light, QColor dark,
                    int edge) {
    const int w = rect.width();
    const int h = rect.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool near_light = x < edge || y < edge;
            const bool near_dark = x >= w - edge || y >= h - edge;
            QColor colour = face;
            // In a 12 x 12 square with edge 2, the lower left pixel (0, 10) gives 110 < 121 and is
            // light, while (1, 10) gives 121 and is dark.
            if (near_light && near_dark) {
                // Corners where the two edges meet split along the anti-diagonal.
                colour = (x * (h - 1) + y * (w - 1) < (w - 1) * (h - 1)) ? light : dark;
            } else if (near_light) {
                colour = light;
            } else if (near_dark) {
                colour = dark;
            }
            image.setPixelColor(rect.x() + x, rect.y() + y, colour);
        }
    }
}

namespace {

double Lattice(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps by definition, so negative positions and large products hash alike
    // everywhere.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFu) / 65535.0;
}

double Smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

double ValueNoise(double x, double y, unsigned seed) {
    // Rounding down keeps the fraction in 0..1 below zero too: -0.3 gives cell -1 and fraction
    // 0.7.
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - ix);
    const double fy = Smooth(y - iy);
    const double top = Lattice(ix, iy, seed) * (1 - fx) + Lattice(ix + 1, iy, seed) * fx;
    const double bottom = Lattice(ix, iy + 1, seed) * (1 - fx) + Lattice(ix + 1, iy + 1, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

double FractalNoise(double x, double y, int octaves, unsigned seed) {
    double sum = 0;
    double weight = 0;
    double amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(x, y, seed + i);
        weight += amplitude;
        x *= 2;
        y *= 2;
        amplitude *= 0.5;
    }
    // Dividing by the summed amplitudes, 1.75 for three octaves, keeps the result in 0..1. At
    // least one octave is required.
    return sum / weight;
}

QImage NewImage(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}
