/*
 * Paints two textures pixel by pixel from fractal noise, a dark smoke and a teal marble, and
 * returns them as images.
 */
#include <algorithm>
#include <cmath>

#include "painting.h"
#include "pictures.h"

namespace {

// Rounds first and then clamps, because QColor accepts only 0 to 255 for a channel.
int Channel(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

}  // namespace

QImage GameBackdrop() {
    // Smoke: slow billows of dark grey with a faint blue cast, nearly black overall.
    QImage image = NewImage(120, 240);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double warp = FractalNoise(x / 40.0, y / 40.0, 3, 71) * 3.0;
            // A second noise shifts the sample point, so the billows curl instead of lying in an
            // even pattern.
            const double smoke = FractalNoise(x / 28.0 + warp, y / 34.0 - warp, 5, 17);
            const double grey = 10 + 42 * smoke * smoke;
            image.setPixelColor(x, y, QColor(Channel(grey), Channel(grey), Channel(grey * 1.1)));
        }
    }
    return image;
}

QImage ViewBackdrop() {
    // Marble: veins from a sine of a turbulent coordinate, in dark teal.
    QImage image = NewImage(580, 390);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double turbulence = FractalNoise(x / 90.0, y / 90.0, 6, 5);
            // The absolute sine touches zero in sharp creases, which become the dark veins; there
            // shade falls to 0.45.
            const double vein = std::abs(std::sin((x * 0.6 + y * 0.8) / 38.0 + turbulence * 9.0));
            const double shade = 0.45 + 0.55 * std::pow(vein, 0.35);
            const double grain = FractalNoise(x / 6.0, y / 6.0, 2, 9) * 0.12;
            // Red fades out as shade nears 1, so the bright parts stay teal.
            const double r = 8 + 20 * (shade + grain) * (1 - shade);
            const double g = 26 + 48 * shade + 16 * grain;
            const double b = 30 + 46 * shade + 14 * grain;
            image.setPixelColor(x, y, QColor(Channel(r), Channel(g), Channel(b)));
        }
    }
    return image;
}
