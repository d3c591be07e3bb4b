#pragma once

#include "game/file_system.h"

// The record files on a POSIX file system. A replace writes a temporary beside the target,
// "<name>.<process id>.<serial>.tmp", locked (where the file system has locks) while it is
// written, flushes it to the disk and renames it over the target; the clean-up removes only
// temporaries whose lock is free and whose process no longer runs.
class PosixFileSystem final : public FileSystem {
public:
    FileRead readHead(const std::filesystem::path& file, std::size_t maxBytes) override;
    bool replace(const std::filesystem::path& file, std::string_view content) override;
    // Takes an unlocked temporary of this very process for one of an earlier program that had
    // the same id, so it is meant for start-up, before this process saves anything.
    void removeLeftovers(const std::filesystem::path& file) override;
};
