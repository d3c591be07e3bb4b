#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Small files on a POSIX file system, read without blocking and replaced atomically. A
// replace writes a temporary beside the target, "<name>.<process id>.<serial>.tmp", locked
// (where the file system has locks) while it is written, flushes it to the disk and renames it
// over the target. No call throws.

// What reading the head of a file gave.
struct FileHead {
    // The file's first bytes, when it is a regular file that could be read.
    std::optional<std::string> bytes;
    // Without bytes: empty when nothing is at the path, otherwise why the file gives none, in
    // the system's words ("Permission denied", "Is a directory", "not a regular file").
    std::string failure;
};

// The first `maxBytes` bytes of the regular file at `file`. A folder, a pipe or a device (which
// could block or never end) gives a failure without being read, as do missing read rights and
// read errors.
FileHead readFileHead(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces the content of `file` so that it holds either its old or its new content, never a
// part, even after a crash. False, with the old file untouched and no temporary left, on any
// failure.
bool replaceFile(const std::filesystem::path& file, std::string_view content);

// Removes the temporaries that replaces of `file` left when their process died: those whose
// lock is free and whose process no longer runs. An unlocked temporary of this very process is
// taken for one of an earlier program that had the same id, so this is meant for start-up,
// before the process saves anything.
void removeStaleTemporaries(const std::filesystem::path& file);
