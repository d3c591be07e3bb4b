#pragma once

#include <sys/types.h>

// An open POSIX file descriptor, closed when its owner goes. Move-only, so exactly one owner
// closes it; a moved-from descriptor holds nothing.
class FileDescriptor {
public:
    FileDescriptor() noexcept = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    // A close error cannot be acted on here; what matters is flushed (fsync) before.
    ~FileDescriptor() noexcept { reset(); }

    // Opens `path` with the open(2) flags, retrying interruptions; empty on failure, with
    // errno telling why.
    static FileDescriptor open(const char* path, int flags, mode_t mode = 0) noexcept;

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Gives up ownership without closing.
    int release() noexcept;
    // Closes what is held and takes `fd` instead.
    void reset(int fd = -1) noexcept;

private:
    int fd_ = -1;
};
