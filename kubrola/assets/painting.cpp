/*
 * Supplies the drawing helpers: one bold font, text outlines scaled and centred in a box,
 * repeatable tiling noise and colour blending. Text is measured as a 100-pixel outline and then
 * scaled, so a scale found for one string can be applied to another. The noise keeps no state, so
 * a value depends only on its arguments.
 */
#include "painting.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// The font files are tried once, on the first call, and the family found is kept for the rest of
// the run. QFontDatabase needs a QGuiApplication to exist by then.
QString loadedFamily() {
    static const QString family = [] {
        const char* files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};
        for (const char* file : files) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty()) {
                return QFontDatabase::applicationFontFamilies(id).first();
            }
        }
        return QString::fromLatin1("Sans Serif");
    }();
    return family;
}

double lattice(int x, int y, int period, uint32_t seed) {
    // The second modulo brings negative coordinates into range: with period 4, -1 becomes 3, so
    // the pattern also joins up across zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

}  // namespace

QFont letteringFont(int pixelSize) {
    QFont font(loadedFamily());
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double fittingScale(const QString& text, const QSizeF& box) {
    QPainterPath path;
    path.addText(0, 0, letteringFont(100), text);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) {
        return 0;  // no usable font: nothing to fit
    }
    return std::min(box.width() / bounds.width(), box.height() / bounds.height());
}

QPainterPath fittedText(const QString& text, const QRectF& box, double scale) {
    QPainterPath path;
    path.addText(0, 0, letteringFont(100), text);
    const QRectF bounds = path.boundingRect();
    if (scale <= 0) {
        scale = fittingScale(text, box.size());
    }
    if (scale <= 0 || bounds.isEmpty()) {
        return QPainterPath();
    }
    // QTransform applies the last call first: the outline's centre moves to the origin, is scaled
    // there, then moves to the centre of the box.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

double tileNoise(double x, double y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    // This easing has zero slope at 0 and 1, so neighbouring lattice cells meet without visible
    // creases.
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top =
        lattice(x0, y0, period, seed) * (1 - sx) + lattice(x0 + 1, y0, period, seed) * sx;
    const double bottom =
        lattice(x0, y0 + 1, period, seed) * (1 - sx) + lattice(x0 + 1, y0 + 1, period, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

double tileFractal(double x, double y, int period, uint32_t seed, int octaves) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * tileNoise(x, y, period, seed + static_cast<uint32_t>(i));
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles along with the coordinates, so each finer octave still repeats over
        // the same distance as the first.
        period *= 2;
        weight *= 0.5;
    }
    // Dividing by the summed weights keeps the result in 0..1; three octaves sum to 0.875. At
    // least one octave is required.
    return sum / total;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}
