#include "net/net_endpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "net/message_codec.h"

namespace {

constexpr int kMaxPort = 65535;

bool SetNonBlocking(int socket, bool on) {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0) {
        return false;
    }
    return ::fcntl(socket, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// Waits for a non-blocking connect to finish; leaves the failure in errno.
bool FinishConnect(int socket) {
    pollfd entry{socket, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, NetEndpoint::kConnectTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        errno = ETIMEDOUT;
        return false;
    }
    if (ready < 0) {
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return false;
    }
    errno = error;
    return error == 0;
}

}  // namespace

void PrintNetError(const char* text) {
    std::perror(text);
}

std::array<std::uint8_t, 4> ParseDottedAddress(const std::string& address) {
    std::array<std::uint8_t, 4> bytes{};
    std::size_t part = 0;
    std::size_t at = 0;
    while (part < bytes.size() && at <= address.size()) {
        // Only the low 8 bits count, so the value is kept modulo 256 and never overflows.
        unsigned value = 0;
        while (at < address.size() && address[at] >= '0' && address[at] <= '9') {
            value = (value * 10 + static_cast<unsigned>(address[at] - '0')) & 0xFF;
            ++at;
        }
        bytes[part++] = static_cast<std::uint8_t>(value);
        const std::size_t dot = address.find('.', at);
        if (dot == std::string::npos) {
            break;
        }
        at = dot + 1;
    }
    return bytes;
}

NetEndpoint::NetEndpoint(EndpointRole role, NetEvents& events)
    : role(role), events(events), wake(MakeNonBlockingPipe()) {}

NetEndpoint::~NetEndpoint() {
    Join();
}

void NetEndpoint::Fail(const char* text) {
    last_error = errno;
    PrintNetError(text);
}

int NetEndpoint::StartListening(int port) {
    Join();
    listen_socket.Close();
    Descriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
    if (!socket.IsOpen()) {
        Fail("server - socket");
        return 0;
    }
    const int on = 1;
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port < 0 || port > kMaxPort) {
        errno = EINVAL;
    }
    if (port < 0 || port > kMaxPort ||
        ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        Fail("server - bind");
        return 0;
    }
    socklen_t size = sizeof local;
    if (::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        Fail("server - getsockname");
        return 0;
    }
    bound_port = ntohs(local.sin_port);
    if (::listen(socket.Get(), kListenBacklog) != 0) {
        Fail("server - listen");
        return 0;
    }
    watched.Clear();
    watched.Add(socket.Get());
    listen_socket = std::move(socket);
    return 1;
}

int NetEndpoint::Connect(const std::string& address, int port) {
    Join();
    ClosePeer(client_socket);
    Descriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
    if (!socket.IsOpen()) {
        Fail("client - socket");
        return 0;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    if (const auto found =
            resolver.Resolve(address, std::chrono::milliseconds(kConnectTimeoutMs))) {
        remote.sin_addr.s_addr = *found;
    } else {
        const auto bytes = ParseDottedAddress(address);
        std::memcpy(&remote.sin_addr.s_addr, bytes.data(), bytes.size());
    }
    bool connected = false;
    if (port < 0 || port > kMaxPort) {
        errno = EINVAL;
    } else if (SetNonBlocking(socket.Get(), true)) {
        const int result =
            ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
        connected = result == 0 || (errno == EINPROGRESS && FinishConnect(socket.Get()));
        const int error = errno;
        connected = SetNonBlocking(socket.Get(), false) && connected;
        errno = error;
    }
    if (!connected) {
        Fail("client - connect");
        return 0;
    }
    MarkFreshStream();
    watched.Clear();
    watched.Add(socket.Get());
    client_socket = std::move(socket);
    outgoing.Open();
    return client_socket.Get();
}

void NetEndpoint::StartThread(int message) {
    Join();
    notify_message = message;
    // Cleared here rather than by the new thread, so a Stop right after the start still counts.
    stop = 0;
    waiting_since.reset();
    DrainWakePipe();
    running = true;
    thread =
        std::thread([this] { role == EndpointRole::kServer ? ServerThread() : ClientThread(); });
}

void NetEndpoint::DrainWakePipe() {
    char discard[64];
    while (wake.read_end.IsOpen() && ::read(wake.read_end.Get(), discard, sizeof discard) > 0) {
    }
}

void NetEndpoint::WakeThread() {
    if (wake.write_end.IsOpen()) {
        const char byte = 1;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const auto written = ::write(wake.write_end.Get(), &byte, 1);
    }
}

void NetEndpoint::Stop() {
    stop = 1;
    WakeThread();
}

void NetEndpoint::Join() {
    if (thread.joinable()) {
        Stop();
        thread.join();
    }
}

bool NetEndpoint::Connected() const {
    return (role == EndpointRole::kServer ? server_connected.load() : client_connected.load()) == 1;
}

bool NetEndpoint::Running() const {
    return running.load();
}

int NetEndpoint::ReceivedCount() {
    std::lock_guard guard(lock);
    return received_count;
}

int NetEndpoint::SendBytes(const std::uint8_t* bytes, int length) {
    if (bytes == nullptr || length <= 0) {
        return 0;
    }
    switch (outgoing.Push(bytes, length)) {
        case OutgoingQueue::PushResult::kClosed:
            return -ENOTCONN;
        case OutgoingQueue::PushResult::kOverflow:
            WakeThread();  // to drop the peer
            return -ENOBUFS;
        case OutgoingQueue::PushResult::kQueued:
            break;
    }
    WakeThread();
    return length;
}

int NetEndpoint::Drain(MessageCodec& codec) {
    // The bytes are taken out under the lock and decoded after it is released: a handler may
    // run a modal dialog, and the endpoint thread must not wait on the lock meanwhile.
    std::array<std::uint8_t, kBufferSize> taken;
    int count;
    int fresh;
    {
        std::lock_guard guard(lock);
        count = received_count;
        fresh = fresh_at;
        std::memcpy(taken.data(), received.data(), static_cast<std::size_t>(count));
        received_count = 0;
        fresh_at = -1;
    }
    int old_part = 0;
    if (fresh >= 0) {
        codec.Receive(taken.data(), fresh);
        codec.Clear();
        old_part = fresh;
    }
    codec.Receive(taken.data() + old_part, count - old_part);
    return count;
}

int NetEndpoint::PeerSocket() const {
    return role == EndpointRole::kServer ? accepted_socket.Get() : client_socket.Get();
}

int NetEndpoint::Wait(std::array<bool, SocketSet::kMaxSockets>& readable) {
    std::array<pollfd, SocketSet::kMaxSockets + 1> entries{};
    const int count = watched.count;
    const int peer = PeerSocket();
    const bool sending = peer >= 0 && outgoing.Size() > 0;
    for (int i = 0; i < count; ++i) {
        const int socket = watched.sockets[i];
        const short wanted = sending && socket == peer ? POLLIN | POLLOUT : POLLIN;
        entries[i] = pollfd{socket, wanted, 0};
    }
    entries[count] = pollfd{wake.read_end.Get(), POLLIN, 0};
    int timeout = kWaitMs;
    if (waiting_since) {
        // Wakes in time to drop a peer that stays stuck.
        const auto left = std::chrono::milliseconds(kSendStallMs) -
                          (std::chrono::steady_clock::now() - *waiting_since);
        const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        timeout = static_cast<int>(std::clamp<std::int64_t>(left_ms, 0, kWaitMs));
    }
    const int result = ::poll(entries.data(), static_cast<nfds_t>(count + 1), timeout);
    readable.fill(false);
    if (result < 0) {
        return -1;
    }
    if (entries[count].revents != 0) {
        DrainWakePipe();  // a stop request or bytes to send: the loop looks at both
    }
    int found = 0;
    for (int i = 0; i < count; ++i) {
        // Room to write is no activity of the peer's.
        readable[i] = (entries[i].revents & ~POLLOUT) != 0;
        found += readable[i] ? 1 : 0;
    }
    return found;
}

int NetEndpoint::ReadChunk(int socket) {
    std::array<std::uint8_t, kReceiveChunk> chunk;
    const auto read = ::recv(socket, chunk.data(), chunk.size(), 0);
    if (read <= 0) {
        return static_cast<int>(read);
    }
    const int n = static_cast<int>(read);
    bool kept = false;
    {
        std::lock_guard guard(lock);
        // A chunk that does not fit is dropped whole: the user-interface thread is behind. A
        // full read into an empty buffer always fits.
        if (received_count + n <= kBufferSize) {
            std::memcpy(received.data() + received_count, chunk.data(),
                        static_cast<std::size_t>(n));
            received_count += n;
            kept = true;
        }
    }
    // Posted after the lock is released, so that no thread ever holds two locks; a drain that
    // comes first takes these bytes too, and this notice's drain then finds nothing.
    if (kept) {
        events.PostData(notify_message);
    }
    return n;
}

bool NetEndpoint::Flush(int socket) {
    std::array<std::uint8_t, kReceiveChunk> chunk;
    bool progressed = false;
    for (;;) {
        const int count = outgoing.Peek(chunk.data(), static_cast<int>(chunk.size()));
        if (count == 0) {
            break;
        }
        const auto sent = ::send(socket, chunk.data(), static_cast<std::size_t>(count),
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            outgoing.Consume(static_cast<int>(sent));
            progressed = true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else if (errno != EINTR) {
            // The connection is broken and these bytes can never go; the read that follows
            // reports the loss, as it did when sends were made on the caller's thread.
            outgoing.Discard();
            break;
        }
    }
    return progressed;
}

bool NetEndpoint::PeerStuck(bool progressed) {
    if (outgoing.Overflowed()) {
        errno = ENOBUFS;
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (outgoing.Size() == 0) {
        waiting_since.reset();
    } else if (progressed || !waiting_since) {
        waiting_since = now;
    } else if (now - *waiting_since >= std::chrono::milliseconds(kSendStallMs)) {
        errno = ETIMEDOUT;
        return true;
    }
    return false;
}

void NetEndpoint::ClosePeer(Descriptor& socket) {
    outgoing.Close();
    waiting_since.reset();
    socket.Close();
}

void NetEndpoint::MarkFreshStream() {
    std::lock_guard guard(lock);
    fresh_at = received_count;
}

void NetEndpoint::ReportState(int connected) {
    events.PostNetworkState(connected, static_cast<int>(role));
}

void NetEndpoint::AcceptPeer() {
    Descriptor peer(::accept(listen_socket.Get(), nullptr, nullptr));
    if (!peer.IsOpen()) {
        PrintNetError("server - accept");
        return;
    }
    MarkFreshStream();
    watched.Add(peer.Get());
    watched.Remove(listen_socket.Get());
    accepted_socket = std::move(peer);
    outgoing.Open();
    if (server_connected.exchange(1) == 0) {
        ReportState(1);
    }
}

// A failed wait also ends the connection: a peer left unwatched would never be read again
// while both sides still believed they were playing.
void NetEndpoint::DropPeer() {
    const bool had_peer = accepted_socket.IsOpen();
    server_connected = 0;
    ClosePeer(accepted_socket);
    watched.Clear();
    watched.Add(listen_socket.Get());
    if (had_peer) {
        ReportState(0);
    }
}

// One peer at a time: while a peer is accepted the listening socket is not watched, so a
// second client waits in the backlog until the first is gone.
void NetEndpoint::ServerThread() {
    std::array<bool, SocketSet::kMaxSockets> readable{};
    while (stop == 0) {
        bool drop = false;
        const int ready = Wait(readable);
        if (ready < 0 && errno != EINTR) {
            PrintNetError("server - select");
            drop = true;
        }
        // Indexes refer to the set as it was waited on; accepting changes it below.
        const SocketSet waited = watched;
        for (int i = 0; ready > 0 && i < waited.count; ++i) {
            if (!readable[i]) {
                continue;
            }
            const int socket = waited.sockets[i];
            if (socket == listen_socket.Get()) {
                AcceptPeer();
            } else if (socket == accepted_socket.Get()) {
                const int read = ReadChunk(socket);
                if (read < 0) {
                    PrintNetError("server - read");
                }
                drop = drop || read <= 0;
            }
        }
        if (!drop && accepted_socket.IsOpen()) {
            if (PeerStuck(Flush(accepted_socket.Get()))) {
                PrintNetError("server - send");
                drop = true;
            }
        }
        if (drop) {
            DropPeer();
        }
    }
    server_connected = 0;
    // What was handed over before the stop still goes out, as far as the socket takes it.
    Flush(accepted_socket.Get());
    ClosePeer(accepted_socket);
    listen_socket.Close();
    // Cleared before the last notice, so the user-interface side can tell a notice of an
    // ended thread from one of a thread started after it.
    running = false;
    ReportState(0);
}

// The client counts as connected from the first activity on its socket: the server's first
// bytes or its close.
void NetEndpoint::ClientThread() {
    std::array<bool, SocketSet::kMaxSockets> readable{};
    while (stop == 0) {
        const int ready = Wait(readable);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            PrintNetError("client - select");
            break;
        }
        if (ready > 0 && client_connected.exchange(1) == 0) {
            ReportState(1);
        }
        if (readable[0]) {
            const int read = ReadChunk(client_socket.Get());
            if (read < 0) {
                PrintNetError("client - read");
                break;
            }
            if (read == 0) {
                std::fputs("client - zero returned.\n", stderr);
                break;
            }
        }
        if (PeerStuck(Flush(client_socket.Get()))) {
            PrintNetError("client - send");
            break;
        }
    }
    client_connected = 0;
    Flush(client_socket.Get());
    ClosePeer(client_socket);
    running = false;
    ReportState(0);
}
