#pragma once

#include <QImage>
#include <string>

// The image as an uncompressed 24-bit Windows bitmap (bottom-up rows padded to 4 bytes).
std::string bmpFileBytes(const QImage& image);

// Writes the image as such a bitmap; false when the file cannot be written.
bool saveBmp(const std::string& path, const QImage& image);
