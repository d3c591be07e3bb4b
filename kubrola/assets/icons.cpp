#include "icons.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

#include "painting.h"

namespace {

// The orange of the game's second cube colour.
const QColor kPieceColour(255, 125, 0);
// Below this size the four-cube piece turns to mush; one cube reads better.
constexpr int kSmallestPieceIcon = 32;
constexpr double kCos30 = 0.8660254037844386;

struct GridCube {
    int x;
    int y;
    int z;
};

// A T piece standing on the floor of the well: three cubes in a row and one on the middle.
constexpr std::array<GridCube, 4> kPiece = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 1}}};
constexpr std::array<GridCube, 1> kSingle = {{{0, 0, 0}}};

// Draws one isometric cube of edge `edge` whose top corner is at `top`.
void drawCube(QPainter& painter, QPointF top, double edge, double outline) {
    const QPointF right(edge * kCos30, edge / 2);
    const QPointF left(-edge * kCos30, edge / 2);
    const QPointF down(0, edge);
    const QPolygonF topFace({top, top + right, top + right + left, top + left});
    const QPolygonF leftFace(
        {top + left, top + left + right, top + left + right + down, top + left + down});
    const QPolygonF rightFace(
        {top + right + left, top + right, top + right + down, top + right + left + down});
    painter.setPen(QPen(mix(kPieceColour, Qt::black, 0.65), outline, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    const struct {
        const QPolygonF& face;
        QColor light;
        QColor dark;
    } faces[] = {
        {topFace, mix(kPieceColour, Qt::white, 0.55), mix(kPieceColour, Qt::white, 0.2)},
        {leftFace, mix(kPieceColour, Qt::white, 0.1), mix(kPieceColour, Qt::black, 0.15)},
        {rightFace, mix(kPieceColour, Qt::black, 0.25), mix(kPieceColour, Qt::black, 0.5)},
    };
    for (const auto& f : faces) {
        const QRectF box = f.face.boundingRect();
        QLinearGradient shade(box.topLeft(), box.bottomRight());
        shade.setColorAt(0, f.light);
        shade.setColorAt(1, f.dark);
        painter.setBrush(shade);
        painter.drawPolygon(f.face);
    }
    // Large icons show the bevel the game's cubes have: a lighter inset on every face.
    if (edge < 24) {
        return;
    }
    painter.setPen(QPen(QColor(255, 255, 255, 90), outline));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF* face : {&topFace, &leftFace, &rightFace}) {
        const QPointF centre = face->boundingRect().center();
        QPolygonF inset;
        for (const QPointF& corner : *face) {
            inset << centre + (corner - centre) * 0.72;
        }
        painter.drawPolygon(inset);
    }
}

// The well behind the piece: a rounded blue tile, with its grid from 48 pixels up.
void drawWell(QPainter& painter, int size) {
    const double radius = size * 0.18;
    const QRectF tile(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient depth(0, 0, 0, size);
    depth.setColorAt(0, QColor(40, 70, 200));
    depth.setColorAt(1, QColor(10, 18, 80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(depth);
    painter.drawRoundedRect(tile, radius, radius);
    if (size >= 48) {
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(tile, radius, radius);
        painter.setClipPath(clip);
        painter.setPen(QPen(QColor(120, 160, 255, 70), std::max(1.0, size / 128.0)));
        const double step = size / 8.0;
        for (double at = step; at < size; at += step) {
            painter.drawLine(QPointF(at, 0), QPointF(at, size));
            painter.drawLine(QPointF(0, at), QPointF(size, at));
        }
        painter.restore();
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(150, 200, 255), std::max(1.0, size / 48.0)));
    painter.drawRoundedRect(tile, radius, radius);
}

template <std::size_t N>
void drawCubes(QPainter& painter, const std::array<GridCube, N>& cubes, int size) {
    // Extent of the figure in edges: x from the leftmost to the rightmost corner, y from the
    // highest top corner to the lowest bottom one.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const GridCube& c : cubes) {
        const double x = (c.x - c.y) * kCos30;
        const double y = (c.x + c.y) * 0.5 - c.z;
        left = std::min(left, x - kCos30);
        right = std::max(right, x + kCos30);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 2.0);
    }
    const double fill = size < kSmallestPieceIcon ? 0.78 : 0.74;
    const double edge = fill * size / std::max(right - left, bottom - top);
    const QPointF origin(size / 2.0 - (left + right) / 2 * edge,
                         size / 2.0 - (top + bottom) / 2 * edge);
    const double outline = std::max(1.0, size / 64.0);
    // Back to front: the farther cubes first, lower ones before those on them.
    std::array<GridCube, N> order = cubes;
    std::sort(order.begin(), order.end(), [](const GridCube& a, const GridCube& b) {
        return a.x + a.y != b.x + b.y ? a.x + a.y < b.x + b.y : a.z < b.z;
    });
    for (const GridCube& c : order) {
        const QPointF at(((c.x - c.y) * kCos30) * edge, ((c.x + c.y) * 0.5 - c.z) * edge);
        drawCube(painter, origin + at, edge, outline);
    }
}

}  // namespace

QImage applicationIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawWell(painter, size);
    if (size < kSmallestPieceIcon) {
        drawCubes(painter, kSingle, size);
    } else {
        drawCubes(painter, kPiece, size);
    }
    painter.end();
    return image;
}

bool writeIcons(const std::string& folder, const std::vector<int>& sizes) {
    const QString root = QString::fromStdString(folder);
    if (!QDir().mkpath(root)) {
        return false;
    }
    bool ok = true;
    for (int size : sizes) {
        ok = applicationIcon(size).save(root + QStringLiteral("/%1.png").arg(size), "PNG") && ok;
    }
    return ok;
}
