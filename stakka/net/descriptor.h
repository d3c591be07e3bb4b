#pragma once
// Ownership of one POSIX file descriptor: a socket or one end of a pipe.

#include <utility>

// Owns the descriptor it holds and closes it exactly once: when it is destroyed, closed or
// given another one. Move-only; a moved-from Descriptor holds nothing.
class Descriptor {
public:
    Descriptor() noexcept = default;
    // Takes ownership of fd; a negative value holds nothing.
    explicit Descriptor(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() noexcept { Close(); }

    // The descriptor, still owned here; -1 when none is held.
    int Get() const noexcept { return fd_; }
    bool IsOpen() const noexcept { return fd_ >= 0; }
    // Closes the descriptor now (a failing close is not reported: the descriptor is gone
    // either way on Linux).
    void Close() noexcept;

private:
    int fd_ = -1;
};

// Both ends of a pipe, each set not to block; empty ends when the pipe cannot be made.
struct Pipe {
    Descriptor read_end;
    Descriptor write_end;
};
Pipe MakeNonBlockingPipe() noexcept;
