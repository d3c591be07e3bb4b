/*
 * Paints the game's background pictures with QPainter and stores them as bitmaps. writeBackdrops
 * drives the work: it cuts one large scene from stillBackdrop into four quarters, then asks
 * skyTile and floorTile for three numbered pairs of square tiles. The scene is painted back to
 * front, so sky, sun, floor and cubes have to stay in that order. The tiles start from per-pixel
 * noise and get stars or lines on top, placed so that whatever leaves one edge comes in at the
 * opposite one.
 */
#include "backdrops.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "bmp_file.h"
#include "painting.h"

namespace {

// Keep both still sizes even: writeBackdrops halves them with integer division, and an odd size
// would lose its last row or column.
constexpr int kStillWidth = 1024;
constexpr int kStillHeight = 768;
constexpr int kTile = 256;

void paintStars(QPainter& p, int count, const QRectF& area, uint32_t seed) {
    Dice dice(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(dice.range(area.left(), area.right()),
                         dice.range(area.top(), area.bottom()));
        // The fourth power keeps most stars tiny: a draw of 0.5 gives a radius of 0.7, while a
        // draw near 1 gives about 2.2.
        const double size = 0.6 + 1.6 * std::pow(dice.next(), 4);
        p.setBrush(QColor(220, 230, 255, static_cast<int>(dice.range(90, 255))));
        p.drawEllipse(at, size, size);
    }
}

// A cube seen from above and the right, its faces shaded like the lit cubes in the well.
void paintCube(QPainter& p, QPointF at, double size, const QColor& colour, int alpha) {
    // `at` is the left corner of the top face, not the centre. The figure is 2 * size wide and
    // reaches from 0.5 * size above `at` to 1.6 * size below it, so size 10 covers 20 by 21
    // pixels.
    const double s = size;
    const QPointF top[] = {at, at + QPointF(s, -s * 0.5), at + QPointF(2 * s, 0),
                           at + QPointF(s, s * 0.5)};
    const QPointF left[] = {at, at + QPointF(s, s * 0.5), at + QPointF(s, s * 1.6),
                            at + QPointF(0, s * 1.1)};
    const QPointF right[] = {at + QPointF(s, s * 0.5), at + QPointF(2 * s, 0),
                             at + QPointF(2 * s, s * 1.1), at + QPointF(s, s * 1.6)};
    p.setPen(QPen(QColor(255, 255, 255, alpha / 2), 1.2));
    QColor c = mix(colour, Qt::white, 0.35);
    c.setAlpha(alpha);
    p.setBrush(c);
    p.drawPolygon(top, 4);
    c = colour;
    c.setAlpha(alpha);
    p.setBrush(c);
    p.drawPolygon(left, 4);
    c = mix(colour, Qt::black, 0.4);
    c.setAlpha(alpha);
    p.setBrush(c);
    p.drawPolygon(right, 4);
}

QImage stillBackdrop() {
    QImage image(kStillWidth, kStillHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = kStillHeight * 0.58;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(6, 6, 28));
    sky.setColorAt(0.55, QColor(38, 18, 86));
    sky.setColorAt(0.85, QColor(150, 50, 120));
    sky.setColorAt(1.0, QColor(255, 150, 90));
    p.fillRect(QRectF(0, 0, kStillWidth, horizon), sky);
    paintStars(p, 420, QRectF(0, 0, kStillWidth, horizon * 0.8), 7);

    // A setting sun cut by dark bands, sitting on the horizon.
    QRadialGradient sunGlow(QPointF(kStillWidth / 2.0, horizon), 330);
    sunGlow.setColorAt(0, QColor(255, 200, 120, 160));
    sunGlow.setColorAt(1, QColor(255, 120, 120, 0));
    p.fillRect(QRectF(0, 0, kStillWidth, horizon), sunGlow);
    QLinearGradient sun(0, horizon - 170, 0, horizon);
    sun.setColorAt(0, QColor(255, 236, 130));
    sun.setColorAt(1, QColor(255, 90, 120));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    // The clip set below must not outlive the sun: without the matching restore, the floor, which
    // lies wholly below the clip, would not appear.
    p.save();
    p.setClipRect(QRectF(0, 0, kStillWidth, horizon));
    p.drawEllipse(QPointF(kStillWidth / 2.0, horizon), 170, 170);
    QPainterPath disc;
    disc.addEllipse(QPointF(kStillWidth / 2.0, horizon), 171, 171);
    // The bands are drawn across the full width and cut to the sun by this clip. Intersecting
    // keeps the horizon clip as well, and the extra pixel of radius lets the bands reach the sun's
    // smoothed rim.
    p.setClipPath(disc, Qt::IntersectClip);
    for (int i = 0; i < 6; ++i) {
        // Bands climb in steps of 22 pixels and thicken from 3 to 5 pixels on the way up.
        const double y = horizon - 12 - i * 22;
        p.fillRect(QRectF(0, y, kStillWidth, 3 + i * 0.4), QColor(60, 20, 90));
    }
    p.restore();

    // The floor: a dark plain with a glowing grid running to the horizon.
    QLinearGradient floor(0, horizon, 0, kStillHeight);
    floor.setColorAt(0, QColor(40, 10, 60));
    floor.setColorAt(1, QColor(4, 4, 20));
    p.fillRect(QRectF(0, horizon, kStillWidth, kStillHeight - horizon), floor);
    const QPointF vanish(kStillWidth / 2.0, horizon);
    // The lines end 90 pixels apart on the bottom edge. The outermost ends lie 2160 pixels from
    // the middle, far outside the picture, so that the shallow lines near the horizon fill the
    // sides of the floor too.
    for (int i = -24; i <= 24; ++i) {
        p.setPen(QPen(QColor(60, 220, 255, 150), 1.6));
        p.drawLine(vanish, QPointF(kStillWidth / 2.0 + i * 90.0, kStillHeight));
    }
    for (int i = 1; i < 18; ++i) {
        const double depth = std::pow(i / 18.0, 2.2);
        const double y = horizon + depth * (kStillHeight - horizon);
        p.setPen(QPen(QColor(60, 220, 255, static_cast<int>(60 + 140 * depth)), 1.0 + 1.5 * depth));
        p.drawLine(QPointF(0, y), QPointF(kStillWidth, y));
    }

    // Floating cubes in the game's colours, small and faint far away, larger near the edges.
    Dice dice(11);
    const QColor colours[] = {QColor(230, 40, 40), QColor(255, 140, 20), QColor(250, 220, 40),
                              QColor(60, 200, 70), QColor(40, 200, 220), QColor(50, 90, 230),
                              QColor(180, 60, 220)};
    for (int i = 0; i < 16; ++i) {
        const double x = dice.range(0.0, 1.0);
        // 0 in the middle of the picture and 1 at either side. At x = 0.75 it is 0.5, which gives
        // a size between 16.5 and 25 and an alpha of 170.
        const double edge = std::abs(x - 0.5) * 2;
        const double size = 8 + 34 * edge * dice.range(0.5, 1.0);
        // A cube is 2 * size wide and starts at its left corner, so taking off size centres it on
        // x.
        const QPointF at(x * kStillWidth - size, dice.range(40, horizon - 60));
        paintCube(p, at, size, colours[i % 7], static_cast<int>(110 + 120 * edge));
    }
    return image;
}

// Ceiling textures: soft seamless skies that repeat four times across the plane.
QImage skyTile(int set) {
    QImage image(kTile, kTile, QImage::Format_RGB32);
    // `set` indexes these tables unchecked and has to be 0, 1 or 2; a new set needs an entry in
    // both tables and a higher loop limit in writeBackdrops.
    const QColor deep[] = {QColor(4, 10, 40), QColor(30, 6, 40), QColor(2, 26, 24)};
    const QColor bright[] = {QColor(70, 130, 255), QColor(255, 110, 160), QColor(80, 255, 170)};
    Dice dice(100 + static_cast<uint32_t>(set));
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // Dividing by 64 makes the coordinates run from 0 to 4 across the tile, the same
            // figure as the third argument. floorTile pairs 32 with 8 in the same way, so change
            // divisor, tile size and that argument together.
            const double n = tileFractal(x / 64.0, y / 64.0, 4, 40 + static_cast<uint32_t>(set), 5);
            // Noise up to 0.35 leaves plain deep sky and from 0.85 on gives full cloud. Squaring
            // softens the cloud edges: n = 0.6 gives 0.5, and so a weight of 0.25.
            const double cloud = std::clamp((n - 0.35) * 2.0, 0.0, 1.0);
            image.setPixelColor(x, y, mix(deep[set], bright[set], cloud * cloud));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {  // stars, wrapped so the tile stays seamless
        const QPointF at(dice.range(0, kTile), dice.range(0, kTile));
        const double size = 0.7 + 1.3 * std::pow(dice.next(), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 240, static_cast<int>(dice.range(120, 255))));
        // Nine copies, one tile apart, cover the edges and corners: a star at x = 255.5 is cut off
        // on the right, and its copy at -0.5 supplies the missing part on the left.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                p.drawEllipse(at + QPointF(dx * kTile, dy * kTile), size, size);
            }
        }
    }
    return image;
}

// Floor textures: glowing tiles of three kinds (square grid, diamonds, circuit traces).
QImage floorTile(int set) {
    QImage image(kTile, kTile, QImage::Format_RGB32);
    const QColor base[] = {QColor(6, 14, 40), QColor(26, 8, 40), QColor(4, 30, 22)};
    const QColor line[] = {QColor(60, 200, 255), QColor(255, 90, 200), QColor(90, 255, 140)};
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double n = tileFractal(x / 32.0, y / 32.0, 8, 70 + static_cast<uint32_t>(set), 3);
            image.setPixelColor(x, y, mix(base[set], mix(base[set], line[set], 0.3), n));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double cell = kTile / 4.0;
    // The glow comes from two passes: a wide, faint stroke first, then a narrow, bright one on
    // top.
    for (int pass = 0; pass < 2; ++pass) {
        QColor c = line[set];
        c.setAlpha(pass == 0 ? 60 : 230);
        p.setPen(QPen(c, pass == 0 ? 9 : 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = -1; i <= 4; ++i) {  // from -1 so traces crossing the left edge wrap
            // Runs from -64 to 256. A line centred on either tile edge shows half its width there,
            // and the two halves join when the tile repeats.
            const double at = i * cell;
            if (set == 0) {
                p.drawLine(QPointF(at, 0), QPointF(at, kTile));
                p.drawLine(QPointF(0, at), QPointF(kTile, at));
            } else if (set == 1) {
                // The four diagonals are two pairs, the members of a pair being one tile apart.
                // For at = 64, one line leaves the right edge at y = 192 and its partner enters
                // the left edge at y = 192.
                p.drawLine(QPointF(at - kTile, 0), QPointF(at, kTile));
                p.drawLine(QPointF(at, 0), QPointF(at - kTile, kTile));
                p.drawLine(QPointF(at, 0), QPointF(at + kTile, kTile));
                p.drawLine(QPointF(at + kTile, 0), QPointF(at, kTile));
            } else {
                // Traces run along the grid and turn at 45 degrees, ending in pads.
                const double mid = at + cell / 2;
                // Each trace jogs right and back again, so it meets itself across the wrap.
                const double jog = mid + cell / 2;
                p.drawPolyline(QPolygonF({{mid, 0},
                                          {mid, cell * 1.5},
                                          {jog, cell * 2},
                                          {jog, cell * 3},
                                          {mid, cell * 3.5},
                                          {mid, static_cast<double>(kTile)}}));
                p.drawLine(QPointF(0, mid), QPointF(kTile, mid));
                // No brush is set, so the pads are open rings. They sit where the trace turns, at
                // y = 96 and y = 224, which are also heights of horizontal traces.
                p.drawEllipse(QPointF(mid, cell * 1.5), 5, 5);
                p.drawEllipse(QPointF(mid, cell * 3.5), 5, 5);
            }
        }
    }
    return image;
}

}  // namespace

bool writeBackdrops(const std::string& folder) {
    const QImage still = stillBackdrop();
    const int w = kStillWidth / 2;
    const int h = kStillHeight / 2;
    // 11 is the top right quarter, then counter-clockwise: top left, bottom left, bottom right.
    bool ok = saveBmp(folder + "/back_static_11.bmp", still.copy(w, 0, w, h));
    // The save stands before `&& ok`, here and below, so that one failed file does not stop the
    // remaining ones from being written.
    ok = saveBmp(folder + "/back_static_12.bmp", still.copy(0, 0, w, h)) && ok;
    ok = saveBmp(folder + "/back_static_13.bmp", still.copy(0, h, w, h)) && ok;
    ok = saveBmp(folder + "/back_static_14.bmp", still.copy(w, h, w, h)) && ok;
    for (int set = 0; set < 3; ++set) {
        const std::string n = std::to_string(set + 1);
        ok = saveBmp(folder + "/back_up_" + n + ".bmp", skyTile(set)) && ok;
        ok = saveBmp(folder + "/back_down_" + n + ".bmp", floorTile(set)) && ok;
    }
    return ok;
}
