/*
 * Implements the game's file interface by forwarding to the POSIX helpers and turning their
 * head-read result into a FileRead.
 */
#include "shell/disk_file_system.h"

#include <utility>

#include "platform/files/posix_files.h"

FileRead DiskFileSystem::readHead(const std::filesystem::path& file, std::size_t maxBytes) {
    FileHead head = readFileHead(file, maxBytes);
    if (head.bytes) {
        return FileRead{FileRead::Outcome::Read, std::move(*head.bytes), {}};
    }
    // No bytes and no failure text is neither read nor unreadable, so it yields FileRead's default
    // state.
    if (head.failure.empty()) {
        return FileRead{};
    }
    return FileRead{FileRead::Outcome::Unreadable, {}, std::move(head.failure)};
}

bool DiskFileSystem::replace(const std::filesystem::path& file, std::string_view content) {
    return replaceFile(file, content);
}

void DiskFileSystem::removeLeftovers(const std::filesystem::path& file) {
    removeStaleTemporaries(file);
}
