#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QImage;

// A picture as the device uploads it: RGBA with 8 bits a channel, top row first, and its mip
// chain down to 1 x 1, each level half the one above (rounded down, at least 1), each texel the
// mean of the 2 x 2 it covers (edge texels repeat where a size is odd).
struct PictureLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct PictureData {
    std::vector<PictureLevel> levels;
};

// Decodes the picture file (a BMP, or any picture Qt reads) with its mip chain; false (data
// empty) when it cannot be read. Safe on any thread.
bool readPictureFile(const std::string& path, PictureData& data);

// The picture as level 0, with its mip chain when mips is set.
PictureData pictureFromImage(const QImage& image, bool mips);
