#pragma once

#include <string>

// Writes bytes to path, replacing the file; false when it cannot be written completely.
bool writeFile(const std::string& path, const std::string& bytes);
