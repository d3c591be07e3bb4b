#pragma once
// One network role (server or client): its sockets, its background thread and the buffer of
// received bytes that the user-interface thread drains into a MessageCodec.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "net/host_resolver.h"
#include "net/net_events.h"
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

    // The events object must outlive the endpoint; it is called from the endpoint thread.
    NetEndpoint(EndpointRole role, NetEvents& events);
    NetEndpoint(const NetEndpoint&) = delete;
    NetEndpoint& operator=(const NetEndpoint&) = delete;
    // Stops and joins a running thread before the sockets and the buffer go away.
    ~NetEndpoint();

    // Server: listens on every interface at port (0 picks a free port, see BoundPort).
    // Returns 1 on success, 0 after writing the error text.
    int StartListening(int port);
    // Client: resolves address (host name, else dotted numbers) and connects, each step
    // waiting at most kConnectTimeoutMs. Returns the socket (non-zero) or 0 after writing the error
    // text.
    int Connect(const std::string& address, int port);
    // Starts the role's thread, which posts message through NetEvents when bytes arrive.
    void StartThread(int message);
    // Asks the thread to end and returns at once; the thread ends within one wait.
    void Stop();
    // Stops the thread and waits until it has ended.
    void Join();

    // Sends on the peer's socket in one call; returns the bytes sent or a negative errno.
    int SendBytes(const std::uint8_t* bytes, int length);
    // User-interface thread: hands every waiting byte to codec; returns how many.
    int Drain(MessageCodec& codec);

    EndpointRole Role() const { return role; }
    // The flag of this role: server_connected for a server, client_connected for a client.
    bool Connected() const;
    bool Running() const;
    int BoundPort() const { return bound_port.load(); }
    int ReceivedCount();

private:
    void ServerThread();
    void ClientThread();
    // Server: takes the waiting peer and stops watching the listening socket.
    void AcceptPeer();
    // Server: closes the peer's socket and listens again.
    void DropPeer();
    // Waits on watched and the wake-up pipe; returns poll's result, 0 when woken for a stop.
    int Wait(std::array<bool, SocketSet::kMaxSockets>& readable);
    // Reads one chunk from socket into the buffer; returns recv's result.
    int ReadChunk(int socket);
    void CloseAccepted();
    void CloseClient();
    void ReportState(int connected);
    void MarkFreshStream();
    void DrainWakePipe();

    const EndpointRole role;
    NetEvents& events;
    HostResolver resolver;

    std::thread thread;
    std::thread::id thread_id;
    std::atomic<int> stop{0};
    int listen_socket = -1;
    // Written by the endpoint thread, read by SendBytes on the user-interface thread.
    int accepted_socket = -1;
    int client_socket = -1;
    std::mutex socket_lock;
    int notify_message = 0;
    SocketSet watched;
    std::atomic<int> client_connected{0};
    std::atomic<int> server_connected{0};
    std::atomic<int> bound_port{0};
    std::atomic<bool> running{false};
    // Lets Stop end the wait at once instead of after the time-out.
    int wake_read = -1;
    int wake_write = -1;

    std::mutex lock;  // guards received_count and received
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
