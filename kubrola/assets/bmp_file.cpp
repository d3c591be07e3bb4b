/*
 * Builds the bytes of a bitmap file in memory, headers first and then the pixel rows, and passes
 * them to writeFile in one piece.
 */
#include "bmp_file.h"

#include <cstdint>

#include "files.h"
#include "little_endian.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

}  // namespace

std::string bmpFileBytes(const QImage& source) {
    // A fixed layout lets the pixel loop read three bytes per pixel whatever format the caller's
    // image has.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const uint32_t width = static_cast<uint32_t>(image.width());
    const uint32_t height = static_cast<uint32_t>(image.height());
    // Rounds a row up to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16, the
    // last one a zero.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * height;
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    std::string out;
    out.reserve(offset + pixelBytes);
    out += "BM";
    putLittle32(out, offset + pixelBytes);
    putLittle32(out, 0);
    putLittle32(out, offset);
    putLittle32(out, kInfoHeaderSize);
    putLittle32(out, width);
    putLittle32(out, height);  // positive: rows stored bottom-up
    putLittle16(out, 1);
    putLittle16(out, 24);
    putLittle32(out, 0);  // no compression
    putLittle32(out, pixelBytes);
    putLittle32(out, kPixelsPerMetre);
    putLittle32(out, kPixelsPerMetre);
    putLittle32(out, 0);
    putLittle32(out, 0);
    for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
        const uchar* row = image.constScanLine(y);
        for (uint32_t x = 0; x < width; ++x) {
            // The file stores blue, green, red, while RGB888 holds red first, so the bytes go out
            // in reverse.
            out += static_cast<char>(row[x * 3 + 2]);
            out += static_cast<char>(row[x * 3 + 1]);
            out += static_cast<char>(row[x * 3]);
        }
        out.append(rowBytes - width * 3, '\0');
    }
    return out;
}

bool saveBmp(const std::string& path, const QImage& image) {
    return writeFile(path, bmpFileBytes(image));
}
