#pragma once
// One network role (server or client): its sockets, its background thread, the buffer of
// received bytes that the user-interface thread drains into a MessageCodec, and the queue of
// bytes that the thread writes to the peer.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/descriptor.h"
#include "net/host_resolver.h"
#include "net/net_events.h"
#include "net/outgoing_queue.h"
#include "net/socket_set.h"

class MessageCodec;

class NetEndpoint {
public:
    static constexpr int kReceiveChunk = 16383;
    static constexpr int kBufferSize = 16384;
    static constexpr int kWaitMs = 1000;
    static constexpr int kListenBacklog = 5;
    // How long each step of Connect (name lookup, then connection) may keep the
    // user-interface thread waiting.
    static constexpr int kConnectTimeoutMs = 1500;
    // A peer that takes none of the bytes waiting for it for this long is dropped.
    static constexpr int kSendStallMs = 3000;

    // The events object must outlive the endpoint; it is called from the endpoint thread.
    NetEndpoint(EndpointRole role, NetEvents& events);
    NetEndpoint(const NetEndpoint&) = delete;
    NetEndpoint& operator=(const NetEndpoint&) = delete;
    // Stops and joins a running thread before the sockets and the buffers go away.
    ~NetEndpoint();

    // Server: listens on every interface at port (0 picks a free port, see BoundPort).
    // Returns 1 on success, 0 after writing the error text (see LastError).
    int StartListening(int port);
    // Client: resolves address (host name, else dotted numbers) and connects, each step
    // waiting at most kConnectTimeoutMs. Returns the socket (non-zero) or 0 after writing the
    // error text (see LastError).
    int Connect(const std::string& address, int port);
    // Starts the role's thread, which posts message through NetEvents when bytes arrive.
    void StartThread(int message);
    // Asks the thread to end and returns at once; the thread ends within one wait.
    void Stop();
    // Stops the thread and waits until it has ended.
    void Join();

    // Hands the bytes to the endpoint thread, which writes them to the peer in order; never
    // waits on the network. Returns length, or a negative errno: -ENOTCONN without a peer,
    // -ENOBUFS when the peer has let OutgoingQueue::kCapacity bytes pile up (the thread then
    // drops it, as it does a peer that takes nothing for kSendStallMs).
    int SendBytes(const std::uint8_t* bytes, int length);
    // User-interface thread: hands every waiting byte to codec; returns how many.
    int Drain(MessageCodec& codec);

    EndpointRole Role() const { return role; }
    // The flag of this role: server_connected for a server, client_connected for a client.
    bool Connected() const;
    bool Running() const;
    int BoundPort() const { return bound_port.load(); }
    int ReceivedCount();
    // Bytes handed to SendBytes and not yet written to the peer's socket.
    int QueuedCount() { return outgoing.Size(); }
    // The errno of the last failed StartListening or Connect.
    int LastError() const { return last_error; }

private:
    void ServerThread();
    void ClientThread();
    // Server: takes the waiting peer and stops watching the listening socket.
    void AcceptPeer();
    // Server: closes the peer's socket and listens again.
    void DropPeer();
    // Waits on watched and the wake-up pipe, and for room on the peer's socket while bytes
    // wait for it; marks the sockets with something to read (or a hang-up) and returns how
    // many, -1 when the wait fails.
    int Wait(std::array<bool, SocketSet::kMaxSockets>& readable);
    // Reads one chunk from socket into the buffer; returns recv's result.
    int ReadChunk(int socket);
    // Writes waiting bytes until the socket takes no more; returns whether any went out.
    bool Flush(int socket);
    // Whether the peer lets the bytes for it pile up: too many, or none taken for
    // kSendStallMs. Leaves the reason in errno.
    bool PeerStuck(bool progressed);
    int PeerSocket() const;
    // The peer is gone: what waited for it is dropped with its socket.
    void ClosePeer(Descriptor& socket);
    void ReportState(int connected);
    void MarkFreshStream();
    void DrainWakePipe();
    void WakeThread();
    // Records errno for LastError and writes the error text.
    void Fail(const char* text);

    const EndpointRole role;
    NetEvents& events;
    HostResolver resolver;

    std::thread thread;
    std::atomic<int> stop{0};
    // The sockets belong to the endpoint thread while it runs, else to the caller.
    Descriptor listen_socket;
    Descriptor accepted_socket;
    Descriptor client_socket;
    int notify_message = 0;
    SocketSet watched;
    std::atomic<int> client_connected{0};
    std::atomic<int> server_connected{0};
    std::atomic<int> bound_port{0};
    std::atomic<bool> running{false};
    int last_error = 0;
    // Lets Stop and SendBytes end the wait at once instead of after the time-out.
    Pipe wake;

    OutgoingQueue outgoing;
    // Endpoint thread: since when bytes have waited for the peer without any being taken.
    std::optional<std::chrono::steady_clock::time_point> waiting_since;

    std::mutex lock;  // guards received_count, received and fresh_at
    int received_count = 0;
    // Where the bytes of a new connection begin in received (-1: none began since the last
    // drain): the codec forgets an unfinished message of the old peer there.
    int fresh_at = -1;
    std::array<std::uint8_t, kBufferSize> received{};
};

// The four parts of a dotted address, each read as a decimal number of which the low 8 bits
// count; a part that does not parse stays 0.
std::array<std::uint8_t, 4> ParseDottedAddress(const std::string& address);

// Writes "text: description of errno" to the standard error stream.
void PrintNetError(const char* text);
