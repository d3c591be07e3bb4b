#pragma once

#include "game/file_system.h"

// The record files on the real disk, through the POSIX file layer.
class DiskFileSystem final : public FileSystem {
public:
    FileRead readHead(const std::filesystem::path& file, std::size_t maxBytes) override;
    bool replace(const std::filesystem::path& file, std::string_view content) override;
    // Meant for start-up only: see removeStaleTemporaries.
    void removeLeftovers(const std::filesystem::path& file) override;
};
