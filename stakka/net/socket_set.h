#pragma once
// The sockets an endpoint thread waits on: a count and up to 64 handles.

#include <array>

struct SocketSet {
    static constexpr int kMaxSockets = 64;

    int count = 0;
    std::array<int, kMaxSockets> sockets{};

    void Clear() { count = 0; }
    // Ignored when the set is full or holds the socket already.
    void Add(int socket) {
        if (count < kMaxSockets && !Contains(socket)) {
            sockets[count++] = socket;
        }
    }
    void Remove(int socket) {
        for (int i = 0; i < count; ++i) {
            if (sockets[i] == socket) {
                sockets[i] = sockets[--count];
                return;
            }
        }
    }
    bool Contains(int socket) const {
        for (int i = 0; i < count; ++i) {
            if (sockets[i] == socket) {
                return true;
            }
        }
        return false;
    }
};
