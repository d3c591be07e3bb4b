/*
 * Renders the glyphs of a font into a grid picture and records where each one sits. The font is
 * measured first, since the widest advance sets a common cell width and thereby the picture size;
 * only then is the picture allocated and painted.
 */
#include "platform/device/font_atlas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kAtlasColumns = 16;
// Gap between cells so linear filtering never pulls in a neighbour's edge.
constexpr int kCellPadding = 2;

}  // namespace

FontAtlas buildFontAtlas(const std::string& face, int points, bool bold) {
    QFont font(QString::fromStdString(face));
    font.setStyleHint(QFont::TypeWriter);
    // Adding half of 72 rounds to the nearest pixel: 11 points give (1056 + 36) / 72 = 15. Qt
    // needs a size above zero.
    font.setPixelSize(std::max(1, (points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch));
    font.setBold(bold);
    const QFontMetrics metrics(font);

    FontAtlas atlas;
    atlas.glyphHeight = metrics.height();
    int cellWidth = 1;
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        cellWidth = std::max(cellWidth, metrics.horizontalAdvance(QChar(code)));
    }
    const int glyphCount = kLastGlyph - kFirstGlyph + 1;
    // Rounds up: 95 glyphs in 16 columns need 6 rows.
    const int rows = (glyphCount + kAtlasColumns - 1) / kAtlasColumns;
    const int stepX = cellWidth + kCellPadding;
    const int stepY = atlas.glyphHeight + kCellPadding;
    atlas.image = QImage(kAtlasColumns * stepX, rows * stepY, QImage::Format_RGBA8888);
    atlas.image.fill(QColor(255, 255, 255, 0));

    QPainter painter(&atlas.image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < glyphCount; ++i) {
        GlyphBox& box = atlas.glyphs[i];
        box.x = (i % kAtlasColumns) * stepX;
        box.y = (i / kAtlasColumns) * stepY;
        box.width = metrics.horizontalAdvance(QChar(kFirstGlyph + i));
        // drawText places the baseline, so the ascent moves the glyph's top to the cell's top.
        painter.drawText(box.x, box.y + metrics.ascent(), QString(QChar(kFirstGlyph + i)));
    }
    painter.end();
    return atlas;
}
