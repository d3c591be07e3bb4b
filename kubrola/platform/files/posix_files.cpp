#include "platform/files/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files/file_descriptor.h"

namespace {

constexpr int kTempNameAttempts = 100;
constexpr std::string_view kTempSuffix = ".tmp";

FileHead failed(std::string why) {
    return FileHead{std::nullopt, std::move(why)};
}

std::string errorText(int error) {
    return std::generic_category().message(error);
}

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

// Never waits: a clean-up holds a temporary's lock only for a moment, and a file system
// without locks still has the process check.
bool tryLock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Creates a fresh temporary file in the target's folder (a rename never crosses file systems
// that way); a leftover of an earlier crash is never reused.
FileDescriptor createTemporary(const std::filesystem::path& file,
                               std::filesystem::path& temporary) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        // Appended piece by piece: GCC 12 warns wrongly about chains of string additions.
        std::string name = file.filename().string();
        name += '.';
        name += std::to_string(::getpid());
        name += '.';
        name += std::to_string(serial++);
        name += kTempSuffix;
        temporary = file.parent_path() / name;
        FileDescriptor fd = FileDescriptor::open(
            temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd || errno != EEXIST) {
            return fd;
        }
    }
    return FileDescriptor();
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const std::filesystem::path& file) {
    const FileDescriptor folder =
        FileDescriptor::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder) {
        ::fsync(folder.get());
    }
}

// The process id in the name of a temporary of `target`, or nothing when `name` is not one.
std::optional<pid_t> temporaryWriter(std::string_view name, std::string_view target) {
    if (name.size() <= target.size() + 1 || name.substr(0, target.size()) != target ||
        name[target.size()] != '.' || !name.ends_with(kTempSuffix)) {
        return std::nullopt;
    }
    name = name.substr(target.size() + 1, name.size() - target.size() - 1 - kTempSuffix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view pidText = name.substr(0, dot);
    const std::string_view serialText = name.substr(dot + 1);
    const auto isDigits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    pid_t pid = 0;
    if (!isDigits(pidText) || !isDigits(serialText) ||
        std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid).ec != std::errc() ||
        pid <= 0) {
        return std::nullopt;  // 0 and negative ids would name process groups to kill()
    }
    return pid;
}

bool isRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the temporary at `path` when no replace can still be writing it: its lock is free
// (a writer holds it from just after creating the file until the rename) and its process is
// gone, which also covers the moment between a writer's creating and locking it.
void removeIfStale(const std::filesystem::path& path, pid_t writer) {
    const FileDescriptor fd = FileDescriptor::open(
        path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened {};
    if (!fd || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !tryLock(fd.get())) {
        return;
    }
    if (writer != ::getpid() && isRunning(writer)) {
        return;
    }
    // Only the file examined goes, not one that took its name in the meantime.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        ::unlink(path.c_str());
    }
}

// Up to `size` bytes, fewer when the file ends first; nothing on a read error, with errno
// telling why.
std::optional<std::string> readUpTo(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t held = 0;
    while (held < size) {
        const ssize_t got = ::read(fd, bytes.data() + held, size - held);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;  // the file shrank since it was measured
        }
        held += static_cast<std::size_t>(got);
    }
    bytes.resize(held);
    return bytes;
}

// Why a file of this status is no regular file, or nothing when it is one.
std::optional<std::string> notRegular(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return S_ISDIR(status.st_mode) ? errorText(EISDIR) : "not a regular file";
}

struct FolderCloser {
    void operator()(DIR* folder) const noexcept { ::closedir(folder); }
};

}  // namespace

FileHead readFileHead(const std::filesystem::path& file, std::size_t maxBytes) {
    // Looked at before it is opened, since opening a device can have effects of its own.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileHead{} : failed(errorText(errno));
    }
    if (const std::optional<std::string> why = notRegular(status)) {
        return failed(*why);
    }
    // Without O_NONBLOCK, a pipe put there since would wait for a writer that may never come.
    const FileDescriptor fd =
        FileDescriptor::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (!fd) {
        return errno == ENOENT ? FileHead{} : failed(errorText(errno));
    }
    if (::fstat(fd.get(), &status) != 0) {
        return failed(errorText(errno));
    }
    if (const std::optional<std::string> why = notRegular(status)) {
        return failed(*why);
    }
    // Sized from the file, so small files need no large buffer; never more than maxBytes.
    const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    std::optional<std::string> bytes = readUpTo(fd.get(), std::min(size, maxBytes));
    if (!bytes) {
        return failed(errorText(errno));
    }
    return FileHead{std::move(bytes), {}};
}

bool replaceFile(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::path temporary;
    const FileDescriptor fd = createTemporary(file, temporary);
    if (!fd) {
        return false;
    }
    // The lock marks the temporary as being written until the descriptor closes, after the
    // rename, so the start-up clean-up of another instance leaves it alone.
    tryLock(fd.get());
    const bool placed = writeAll(fd.get(), content) && ::fsync(fd.get()) == 0 &&
                        ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!placed) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(file);
    return true;
}

void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path folder = folderOf(file);
    const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
    if (!listing) {
        return;
    }
    const std::string target = file.filename().string();
    while (const dirent* entry = ::readdir(listing.get())) {
        if (const std::optional<pid_t> writer = temporaryWriter(entry->d_name, target)) {
            removeIfStale(folder / entry->d_name, *writer);
        }
    }
}
