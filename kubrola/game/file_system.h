#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// What reading a file gave.
struct FileRead {
    enum class Outcome {
        Read,        // `bytes` holds the file's first bytes (and is empty otherwise)
        Missing,     // nothing is at the path
        Unreadable,  // something is there but gives no bytes; `reason` says why
    };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    // In the system's words, e.g. "Permission denied".
    std::string reason;
};

// The file operations of the record files, so that the rules call no operating-system
// function themselves. The shell supplies the real one over the platform's POSIX files; tests
// use an in-memory double. No call throws or blocks.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The first `maxBytes` bytes of the regular file at `file`. Anything else found there (no
    // permission, a folder, a pipe or a device, which could block or never end, a read error)
    // is Unreadable rather than Missing, so a caller can tell it must not overwrite it.
    virtual FileRead readHead(const std::filesystem::path& file, std::size_t maxBytes) = 0;
    // Replaces the content of `file` so that it holds either its old or its new content, never
    // a part, even after a crash. False, with the old file untouched, on any failure.
    virtual bool replace(const std::filesystem::path& file, std::string_view content) = 0;
    // Removes the temporaries that replaces of `file` left behind when their program died.
    // One that a running program may still be writing is kept.
    virtual void removeLeftovers(const std::filesystem::path& file) = 0;
};
