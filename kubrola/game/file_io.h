#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The first `maxBytes` bytes of a regular file; nothing when it is missing, not a regular
// file (a folder, a pipe or a device would block or never end) or unreadable.
std::optional<std::string> readFileHead(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces the file's content: writes a new file beside it, flushes it to the disk and
// renames it over the old one, so the target holds either its old or its new content,
// never a part. False (with the old file untouched and no temporary left) on any failure.
bool replaceFile(const std::filesystem::path& file, std::string_view content);
