#pragma once

#include <QImage>
#include <string>
#include <vector>

// The program's icon at size x size pixels: an orange piece of cubes over the blue well, a
// single cube where the piece would be too small to read.
QImage applicationIcon(int size);

// Writes applicationIcon at each size as folder/<size>.png; false when one fails.
bool writeIcons(const std::string& folder, const std::vector<int>& sizes);
