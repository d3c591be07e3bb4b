/*
 * Converts an image to tightly packed 8-bit RGBA and, when asked, builds its mip chain by repeated
 * 2x2 averaging. Levels run from full size down to 1x1, each made from the one before. An
 * unreadable image gives no levels, which readPictureFile reports as false.
 */
#include "platform/device/picture_file.h"

#include <QImage>
#include <cstring>

namespace {

constexpr int kChannels = 4;

PictureLevel halved(const PictureLevel& above) {
    PictureLevel level;
    // Odd sizes round down, so 5 becomes 2, and a side never drops below 1.
    level.width = above.width > 1 ? above.width / 2 : 1;
    level.height = above.height > 1 ? above.height / 2 : 1;
    level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * kChannels);
    auto texel = [&](int x, int y, int c) {
        // Clamping matters once a side is 1: 2 * x + 1 would then read past the edge, so the
        // single texel counts twice.
        x = x < above.width ? x : above.width - 1;
        y = y < above.height ? y : above.height - 1;
        return static_cast<int>(
            above.rgba[(static_cast<std::size_t>(y) * above.width + x) * kChannels + c]);
    };
    std::uint8_t* out = level.rgba.data();
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            for (int c = 0; c < kChannels; ++c) {
                // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43 and give 11, not 10.
                const int sum = texel(2 * x, 2 * y, c) + texel(2 * x + 1, 2 * y, c) +
                                texel(2 * x, 2 * y + 1, c) + texel(2 * x + 1, 2 * y + 1, c);
                *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return level;
}

}  // namespace

PictureData pictureFromImage(const QImage& source, bool mips) {
    PictureData data;
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        return data;
    }
    PictureLevel base;
    base.width = image.width();
    base.height = image.height();
    const std::size_t rowBytes = static_cast<std::size_t>(base.width) * kChannels;
    base.rgba.resize(rowBytes * base.height);
    for (int y = 0; y < base.height; ++y) {
        // Copied row by row because a QImage's line stride may differ from rowBytes.
        std::memcpy(base.rgba.data() + rowBytes * y, image.constScanLine(y), rowBytes);
    }
    data.levels.push_back(std::move(base));
    // An 8x2 picture gives 4x1, 2x1 and 1x1.
    while (mips && (data.levels.back().width > 1 || data.levels.back().height > 1)) {
        data.levels.push_back(halved(data.levels.back()));
    }
    return data;
}

bool readPictureFile(const std::string& path, PictureData& data) {
    data = pictureFromImage(QImage(QString::fromStdString(path)), true);
    return !data.levels.empty();
}
