#pragma once

#include "game/file_system.h"

// The record files on a POSIX file system. A replace writes a temporary beside the target,
// "<name>.<process id>.<serial>.tmp", flushes it to the disk and renames it over the target.
class PosixFileSystem final : public FileSystem {
public:
    FileRead readHead(const std::filesystem::path& file, std::size_t maxBytes) override;
    bool replace(const std::filesystem::path& file, std::string_view content) override;
};
