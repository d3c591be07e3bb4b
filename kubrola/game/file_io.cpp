#include "game/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>

namespace {

constexpr int kTempNameAttempts = 100;

// Writes everything, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a fresh temporary file in the target's folder (a rename never crosses file systems
// that way); a stale one from an earlier crash is never reused.
int createTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        // Appended piece by piece: GCC 12 misreports "." + std::string as overlapping at -O3.
        std::string suffix = ".";
        suffix += std::to_string(::getpid());
        suffix += '.';
        suffix += std::to_string(serial++);
        suffix += ".tmp";
        temporary = file;
        temporary += suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> readFileHead(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Sized from the file, so small files need no large buffer; never more than maxBytes.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::string bytes(
        static_cast<std::size_t>(error ? maxBytes : std::min<std::uintmax_t>(size, maxBytes)),
        '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool replaceFile(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::path temporary;
    const int fd = createTemporary(file, temporary);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(file);
    return true;
}
