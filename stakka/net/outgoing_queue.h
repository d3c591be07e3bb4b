#pragma once
// Bytes handed over for the peer and not yet written to its socket: a fixed ring shared by
// the user-interface thread, which appends, and the endpoint thread, which writes them out.
// Appending never allocates and never waits on the network.

#include <array>
#include <cstdint>
#include <mutex>

class OutgoingQueue {
public:
    static constexpr int kCapacity = 65536;

    enum class PushResult {
        kQueued,
        kClosed,    // no peer to send to
        kOverflow,  // the peer lets too much pile up
    };

    // Any thread: appends all length bytes or none. Bytes that do not fit mark the queue
    // overflowed, and from then on it takes nothing until it is opened again.
    PushResult Push(const std::uint8_t* bytes, int length);
    // Endpoint thread: copies up to size bytes from the front and leaves them queued.
    int Peek(std::uint8_t* out, int size);
    // Endpoint thread: removes count bytes from the front once they are written.
    void Consume(int count);
    // Forgets every waiting byte; the queue stays open.
    void Discard();

    // A new peer: the queue takes bytes again, starting empty.
    void Open();
    // The peer is gone: waiting bytes are dropped and nothing more is taken.
    void Close();

    bool Overflowed();
    int Size();

private:
    std::mutex lock;  // guards everything below
    std::array<std::uint8_t, kCapacity> ring{};
    int head = 0;  // index of the oldest byte
    int size = 0;
    bool open = false;
    bool overflowed = false;
};
