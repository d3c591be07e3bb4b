/*
 * Loads the block pictures once into an array and serves them by block value; other pictures are
 * read from the resources at each call. Loaded or made up by Fallback, a picture leaves here as
 * Format_RGB32.
 */
#include "engine/view/bitmaps.h"

#include "engine/board.h"
#include "engine/view/view_layout.h"

namespace {

// The slot after the last colour. As blocks_ has 7 slots, BLOCK_COLOURS can hold at most 6
// entries.
constexpr int kHighlightSlot = static_cast<int>(BLOCK_COLOURS.size());

QImage Fallback(int id) {
    QSize size(kCellPixels, kCellPixels);
    if (id == kGameBackdropBitmap) {
        size = QSize(kGameBackdropWidth, kGameBackdropHeight);
    } else if (id == kBackdropBitmap) {
        size = QSize(kBackdropWidth, kBackdropHeight);
    } else if (id == kLogoBitmap) {
        size = QSize(176, 176);
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(id == kBackdropBitmap ? QColor(0, 64, 64) : QColor(40, 40, 40));
    return image;
}

}  // namespace

Bitmaps::Bitmaps() {
    for (size_t i = 0; i < BLOCK_COLOURS.size(); ++i) {
        blocks_[i] = Picture(BLOCK_COLOURS[i]);
    }
    blocks_[kHighlightSlot] = Picture(HIGHLIGHT_BLOCK);
}

const QImage& Bitmaps::Block(int32_t block) const {
    const int32_t known = SanitizeBlock(block);
    if (known == HIGHLIGHT_BLOCK) {
        return blocks_[kHighlightSlot];
    }
    for (size_t i = 0; i < BLOCK_COLOURS.size(); ++i) {
        if (BLOCK_COLOURS[i] == known) {
            return blocks_[i];
        }
    }
    return blocks_[0];
}

// Reads and converts again on each call, so a caller that draws a picture often should keep the
// result.
QImage Bitmaps::Picture(int id) const {
    QImage image(ResourcePath(id));
    if (image.isNull()) {
        return Fallback(id);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QString Bitmaps::ResourcePath(int id) {
    return QStringLiteral(":/stakka/bitmaps/%1.png").arg(id);
}
