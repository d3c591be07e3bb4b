/*
 * Paints the program's logo, the picture for its About box, an advertisement and the application
 * icon at a requested size. Flat blocks are given as tables of tiles on a grid and drawn with
 * bevels, while the cubes of the advertisement are built from three shaded faces each. Lettering
 * is drawn as outlined paths so that it stands out from any background. Where tiles and painter
 * work share an image, the painter is ended before the tiles are drawn, since Qt allows one active
 * painter on an image at a time.
 */
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <vector>

#include "painting.h"
#include "pictures.h"

namespace {

// Column and row count whole tiles from the top left of the grid; the drawing code turns them into
// pixels.
struct Tile {
    int column;
    int row;
    QColor face;
    QColor light;
};

const QColor kTeal(0, 128, 128), kCyan(0, 255, 255);
const QColor kOlive(128, 128, 0), kYellow(255, 255, 0);
const QColor kGreen(0, 128, 0);
const QColor kMaroon(128, 0, 0), kRed(255, 0, 0);
const QColor kPurple(128, 0, 128), kMagenta(255, 0, 255);

void DrawTiles(QImage& image, const std::array<Tile, 16>& tiles, int size, QPoint origin) {
    for (const Tile& tile : tiles) {
        const QRect rect(origin.x() + tile.column * size, origin.y() + tile.row * size, size, size);
        // The bevel grows with the tile: 22 pixels give an edge of 3. Below 6 pixels the division
        // would give 0.
        DrawBevelBlock(image, rect, tile.face, tile.light, Qt::black, size / 6);
    }
}

void DrawOutlinedText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                      QColor fill, QColor outline, double outline_width) {
    QPainterPath path;
    path.addText(baseline, font, text);
    painter.setPen(QPen(outline, outline_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The outline is stroked first, centred on the letter's edge, and the fill then covers its
    // inner half. A width of 4 therefore shows about 2 pixels around each letter, and the letters
    // keep their full shape.
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

QFont BoldFont(int pixel_size) {
    QFont font("DejaVu Sans");
    // Set in pixels rather than points, so the text keeps its size in the picture whatever the
    // screen resolution. If the font is missing Qt substitutes another, and the text may take a
    // different width.
    font.setPixelSize(pixel_size);
    font.setBold(true);
    return font;
}

// Four pieces resting in a heap: an L, a T, an S and an O, 8 columns by 4 rows.
const std::array<Tile, 16> kLogoHeap = {{
    {0, 1, kTeal, kCyan},
    {0, 2, kTeal, kCyan},
    {0, 3, kTeal, kCyan},
    {1, 3, kTeal, kCyan},
    {1, 2, kMaroon, kRed},
    {2, 2, kMaroon, kRed},
    {3, 2, kMaroon, kRed},
    {2, 3, kMaroon, kRed},
    {4, 1, kOlive, kYellow},
    {4, 2, kOlive, kYellow},
    {5, 2, kOlive, kYellow},
    {5, 3, kOlive, kYellow},
    {6, 2, kPurple, kMagenta},
    {7, 2, kPurple, kMagenta},
    {6, 3, kPurple, kMagenta},
    {7, 3, kPurple, kMagenta},
}};

void DrawCube(QPainter& painter, QPointF top, double half, QColor face) {
    // `top` is the upper corner of the cube's top face; the cube is 2 x half wide.
    const QPointF right(half, half / 2);
    // Left and right fall half as far as they go sideways, which makes the top face a flat
    // diamond. For half = 17 the front corner, top + right + left, lies 17 below the top corner,
    // and the sides reach 19.55 further down.
    const QPointF left(-half, half / 2);
    const QPointF down(0, half * 1.15);
    painter.setPen(QPen(Qt::black, 1));
    // Three brightnesses of one colour, lightest on top and darkest on the right, make the cube
    // look solid.
    painter.setBrush(face.lighter(150));
    painter.drawPolygon(QPolygonF({top, top + right, top + right + left, top + left}));
    painter.setBrush(face);
    painter.drawPolygon(
        QPolygonF({top + left, top + left + right, top + left + right + down, top + left + down}));
    painter.setBrush(face.darker(160));
    painter.drawPolygon(QPolygonF(
        {top + left + right, top + right, top + right + down, top + left + right + down}));
}

// A heap of cubes in a glass well, drawn from the back to the front.
void DrawCubeHeap(QPainter& painter) {
    const std::array<QColor, 6> faces = {kTeal, kOlive, kGreen, kMaroon, kPurple, kCyan};
    // Height of the stack on each of the 4 x 4 floor cells, back row first.
    constexpr int kHeights[4][4] = {{3, 2, 2, 1}, {2, 2, 1, 1}, {2, 1, 1, 0}, {1, 1, 0, 0}};
    constexpr double kHalf = 17;
    const QPointF origin(88, 46);
    int colour = 0;
    // Depth is gx + gy, from 0 at the back to 6 at the front. Nearer cells are painted later and
    // so cover the ones behind them.
    for (int depth = 0; depth < 7; ++depth) {
        for (int gx = 0; gx < 4; ++gx) {
            const int gy = depth - gx;
            // The diagonal leaves the 4 x 4 floor here: at depth 5, gx = 0 would need gy = 5.
            if (gy < 0 || gy >= 4) {
                continue;
            }
            // From the floor upwards, so that each cube covers the top face of the one below; a
            // height of 0 draws nothing.
            for (int gz = 0; gz < kHeights[gy][gx]; ++gz) {
                // One level up equals the height of a cube's side, so stacked cubes meet without a
                // gap. The cell gx = 3, gy = 0 on the floor gives (88 + 51, 46 + 25.5) = (139,
                // 71.5).
                const QPointF top =
                    origin + QPointF((gx - gy) * kHalf, (gx + gy) * kHalf / 2 - gz * kHalf * 1.15);
                // 5 and 6 share no factor, so the index runs through all six colours, 0, 5, 4, 3,
                // 2, 1, before it repeats.
                DrawCube(painter, top, kHalf, faces[(colour++ * 5) % faces.size()]);
            }
        }
    }
}

}  // namespace

QImage ProductLogo() {
    QImage image = NewImage(176, 176, Qt::black);
    QPainter painter(&image);
    QRadialGradient glow(88, 60, 110);
    glow.setColorAt(0, QColor(20, 60, 70));
    glow.setColorAt(1, QColor(4, 10, 14));
    painter.fillRect(image.rect(), glow);
    // Ended here because the tiles are painted onto the image itself and not through this painter.
    painter.end();
    // Eight columns of 22 pixels fill the width of 176, and four rows starting at 88 reach the
    // bottom edge exactly.
    DrawTiles(image, kLogoHeap, 22, QPoint(0, 88));
    painter.begin(&image);
    // begin() starts again from default settings, so the hint has to follow it.
    painter.setRenderHint(QPainter::Antialiasing);
    DrawOutlinedText(painter, QPointF(10, 30), "velmor", BoldFont(20), QColor(200, 230, 230),
                     Qt::black, 3);
    DrawOutlinedText(painter, QPointF(8, 66), "Duofall32", BoldFont(30), QColor(255, 220, 60),
                     QColor(60, 20, 0), 4);
    DrawOutlinedText(painter, QPointF(110, 96), "v2.51", BoldFont(18), Qt::white, Qt::black, 3);
    return image;
}

QImage AboutPicture() {
    // The maker's mark: a quill over an ink-blue field with the company name running up.
    QImage image = NewImage(80, 150, QColor(16, 24, 56));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 80, 150);
    field.setColorAt(0, QColor(30, 50, 110));
    field.setColorAt(1, QColor(8, 12, 30));
    painter.fillRect(image.rect(), field);
    QPainterPath feather;
    feather.moveTo(22, 132);
    feather.cubicTo(30, 90, 44, 40, 70, 8);
    // The second curve returns to the starting point and closes the feather.
    feather.cubicTo(66, 50, 52, 96, 22, 132);
    painter.setPen(QPen(QColor(240, 240, 250), 1.2));
    painter.setBrush(QColor(220, 225, 240));
    painter.drawPath(feather);
    painter.setPen(QPen(QColor(120, 130, 170), 1.5));
    painter.drawLine(QPointF(22, 132), QPointF(62, 22));
    painter.setPen(QPen(QColor(230, 190, 80), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Continues from the foot of the shaft, so the nib joins the feather at (22, 132).
    painter.drawLine(QPointF(22, 132), QPointF(16, 146));
    // Move first, then turn: the text's origin lands on (14, 120) and its baseline runs straight
    // up from there. In the opposite order the shift itself would be turned.
    painter.translate(14, 120);
    painter.rotate(-90);
    DrawOutlinedText(painter, QPointF(0, 0), "VELMOR", BoldFont(13), QColor(230, 190, 80),
                     Qt::black, 2);
    return image;
}

QImage PromotionPicture() {
    // An advertisement for the maker's 3D game: a glass well of cubes in perspective.
    QImage image = NewImage(320, 180, Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0, QColor(10, 20, 60));
    sky.setColorAt(1, QColor(50, 10, 60));
    painter.fillRect(image.rect(), sky);
    // The heap's place is fixed inside its function. It spans x = 20 to 156, which leaves the
    // right side free for the lettering from 172 on.
    DrawCubeHeap(painter);
    DrawOutlinedText(painter, QPointF(180, 60), "Kubrola", BoldFont(30), QColor(255, 210, 60),
                     QColor(80, 20, 0), 4);
    DrawOutlinedText(painter, QPointF(232, 96), "3D", BoldFont(32), QColor(90, 230, 255), Qt::black,
                     4);
    DrawOutlinedText(painter, QPointF(172, 130), "cubes that fall", BoldFont(12), Qt::white,
                     Qt::black, 2);
    DrawOutlinedText(painter, QPointF(172, 148), "in three dimensions", BoldFont(12), Qt::white,
                     Qt::black, 2);
    return image;
}

QImage ApplicationIcon(int size) {
    // A narrow well with a T piece falling onto a heap; below 32 pixels a bar over a smaller
    // heap in three columns, so that every block keeps a face between its bevels.
    QImage image = NewImage(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, std::max(1, size / 16)));
    painter.setBrush(QColor(20, 24, 28));
    // The half-pixel inset puts the middle of a one-pixel line on pixel centres, so its straight
    // sides stay sharp.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 8.0, size / 8.0);
    painter.end();
    const std::vector<Tile> large = {
        {0, 3, kTeal, kCyan},    {1, 3, kTeal, kCyan},    {1, 2, kTeal, kCyan},
        {2, 3, kOlive, kYellow}, {3, 3, kOlive, kYellow}, {3, 2, kOlive, kYellow},
        {1, 0, kMaroon, kRed},   {2, 0, kMaroon, kRed},   {2, 1, kMaroon, kRed},
    };
    const std::vector<Tile> small = {
        {0, 2, kTeal, kCyan},    {1, 2, kTeal, kCyan},  {2, 2, kOlive, kYellow},
        {2, 1, kOlive, kYellow}, {0, 0, kMaroon, kRed}, {1, 0, kMaroon, kRed},
    };
    // Chooses both the table and the number of columns; the two must match, or tiles would fall
    // outside the grid.
    const bool is_small = size < 32;
    const int columns = is_small ? 3 : 4;
    const int margin = std::max(1, size / 16);
    // Whole pixels only, so all blocks come out equal. Size 16 gives margin 1 and cell 14 / 3 = 4,
    // size 48 gives margin 3 and cell 42 / 4 = 10. A size below 5 would leave a cell of 0.
    const int cell = (size - 2 * margin) / columns;
    // Centred sideways but standing on the lower margin, so pixels lost in the division appear
    // above the heap. Size 16 gives (2, 3).
    const QPoint origin((size - columns * cell) / 2, size - margin - columns * cell);
    for (const Tile& tile : is_small ? small : large) {
        // A cell of 4 pixels would get a bevel of 4 / 6 = 0, so it is raised to 1.
        DrawBevelBlock(
            image, QRect(origin.x() + tile.column * cell, origin.y() + tile.row * cell, cell, cell),
            tile.face, tile.light, Qt::black, std::max(1, cell / 6));
    }
    return image;
}
