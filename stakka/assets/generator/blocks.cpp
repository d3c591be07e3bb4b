/*
 * Draws one small bevelled square for each entry of a colour table and returns the images in table
 * order.
 */
#include <array>

#include "painting.h"
#include "pictures.h"

namespace {

constexpr int kBlockSize = 12;
constexpr int kBlockEdge = 2;

struct BlockColours {
    int id;
    QColor face;
    QColor light;
    QColor dark;
};

// Each id becomes the image's name as decimal text, so 130 gives "130" and a repeated id would
// give two images the same name. The last entry has a grey dark edge where the others have black.
const std::array<BlockColours, 7> kBlocks = {{
    {130, QColor(0, 128, 128), QColor(0, 255, 255), Qt::black},
    {132, QColor(128, 128, 0), QColor(255, 255, 0), Qt::black},
    {133, QColor(0, 128, 0), QColor(0, 255, 0), Qt::black},
    {134, QColor(128, 0, 0), QColor(255, 0, 0), Qt::black},
    {136, QColor(128, 0, 128), QColor(255, 0, 255), Qt::black},
    {137, QColor(128, 128, 128), QColor(192, 192, 192), Qt::black},
    {160, QColor(192, 192, 192), QColor(255, 255, 255), QColor(128, 128, 128)},
}};

}  // namespace

std::vector<NamedImage> BlockBitmaps() {
    std::vector<NamedImage> result;
    for (const BlockColours& block : kBlocks) {
        QImage image = NewImage(kBlockSize, kBlockSize);
        DrawBevelBlock(image, image.rect(), block.face, block.light, block.dark, kBlockEdge);
        result.push_back({QString::number(block.id), image});
    }
    return result;
}
