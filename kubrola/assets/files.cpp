/*
 * Saves a byte string through C stdio in binary mode.
 */
#include "files.h"

#include <cstdio>

bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes even after a short write; the final flush can fail too.
    return std::fclose(file) == 0 && written;
}
