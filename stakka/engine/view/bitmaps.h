#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

// The program's bitmap resources by number, loaded once. A resource that is missing from the
// program becomes a plain picture of its size, so drawing never fails.
class Bitmaps {
public:
    Bitmaps();
    // The picture of a block value; unknown filled values show as the first colour.
    const QImage& Block(int32_t block) const;
    QImage Picture(int id) const;
    static QString ResourcePath(int id);

private:
    std::array<QImage, 7> blocks_;  // BLOCK_COLOURS order, then HIGHLIGHT_BLOCK
};
