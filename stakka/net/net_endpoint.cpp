#include "net/net_endpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "net/message_codec.h"

namespace {

constexpr int kMaxPort = 65535;

void CloseSocket(int& socket) {
    if (socket >= 0) {
        ::close(socket);
        socket = -1;
    }
}

bool SetNonBlocking(int socket, bool on) {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0) {
        return false;
    }
    return ::fcntl(socket, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// A peer that stops reading must not hold the user-interface thread in a send for long.
void LimitSendWait(int socket) {
    timeval wait{};
    wait.tv_sec = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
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

NetEndpoint::NetEndpoint(EndpointRole role, NetEvents& events) : role(role), events(events) {
    int ends[2];
    if (::pipe(ends) == 0) {
        wake_read = ends[0];
        wake_write = ends[1];
        SetNonBlocking(wake_read, true);
        SetNonBlocking(wake_write, true);
    }
}

NetEndpoint::~NetEndpoint() {
    Join();
    CloseSocket(listen_socket);
    CloseClient();
    CloseAccepted();
    CloseSocket(wake_read);
    CloseSocket(wake_write);
}

int NetEndpoint::StartListening(int port) {
    Join();
    CloseSocket(listen_socket);
    listen_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_socket < 0) {
        PrintNetError("server - socket");
        return 0;
    }
    const int on = 1;
    ::setsockopt(listen_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port < 0 || port > kMaxPort) {
        errno = EINVAL;
    }
    if (port < 0 || port > kMaxPort ||
        ::bind(listen_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        PrintNetError("server - bind");
        CloseSocket(listen_socket);
        return 0;
    }
    socklen_t size = sizeof local;
    if (::getsockname(listen_socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        PrintNetError("server - getsockname");
        CloseSocket(listen_socket);
        return 0;
    }
    bound_port = ntohs(local.sin_port);
    if (::listen(listen_socket, kListenBacklog) != 0) {
        PrintNetError("server - listen");
        CloseSocket(listen_socket);
        return 0;
    }
    watched.Clear();
    watched.Add(listen_socket);
    return 1;
}

int NetEndpoint::Connect(const std::string& address, int port) {
    Join();
    CloseClient();
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) {
        PrintNetError("client - socket");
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
    } else if (SetNonBlocking(socket, true)) {
        const int result =
            ::connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
        connected = result == 0 || (errno == EINPROGRESS && FinishConnect(socket));
        const int error = errno;
        connected = SetNonBlocking(socket, false) && connected;
        errno = error;
    }
    if (!connected) {
        PrintNetError("client - connect");
        CloseSocket(socket);
        return 0;
    }
    LimitSendWait(socket);
    MarkFreshStream();
    watched.Clear();
    watched.Add(socket);
    {
        std::lock_guard guard(socket_lock);
        client_socket = socket;
    }
    return socket;
}

void NetEndpoint::StartThread(int message) {
    Join();
    notify_message = message;
    // Cleared here rather than by the new thread, so a Stop right after the start still counts.
    stop = 0;
    DrainWakePipe();
    running = true;
    thread =
        std::thread([this] { role == EndpointRole::kServer ? ServerThread() : ClientThread(); });
    thread_id = thread.get_id();
}

void NetEndpoint::DrainWakePipe() {
    char discard[64];
    while (wake_read >= 0 && ::read(wake_read, discard, sizeof discard) > 0) {
    }
}

void NetEndpoint::Stop() {
    stop = 1;
    if (wake_write >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(wake_write, &byte, 1);
    }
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
    std::lock_guard guard(socket_lock);
    const int socket = role == EndpointRole::kServer ? accepted_socket : client_socket;
    if (socket < 0) {
        return -ENOTCONN;
    }
    // MSG_NOSIGNAL: a peer that has gone must give an error here, not end the program.
    const auto sent = ::send(socket, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    return sent < 0 ? -errno : static_cast<int>(sent);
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

int NetEndpoint::Wait(std::array<bool, SocketSet::kMaxSockets>& readable) {
    std::array<pollfd, SocketSet::kMaxSockets + 1> entries{};
    const int count = watched.count;
    for (int i = 0; i < count; ++i) {
        entries[i] = pollfd{watched.sockets[i], POLLIN, 0};
    }
    entries[count] = pollfd{wake_read, POLLIN, 0};
    const int ready = ::poll(entries.data(), static_cast<nfds_t>(count + 1), kWaitMs);
    readable.fill(false);
    if (ready <= 0) {
        return ready;
    }
    if (entries[count].revents != 0) {
        DrainWakePipe();
        return 0;  // a stop request: the loop sees the flag
    }
    for (int i = 0; i < count; ++i) {
        readable[i] = entries[i].revents != 0;
    }
    return ready;
}

int NetEndpoint::ReadChunk(int socket) {
    std::array<std::uint8_t, kReceiveChunk> chunk;
    const auto read = ::recv(socket, chunk.data(), chunk.size(), 0);
    if (read <= 0) {
        return static_cast<int>(read);
    }
    const int n = static_cast<int>(read);
    std::lock_guard guard(lock);
    // A chunk that does not fit is dropped whole: the user-interface thread is behind. A full
    // read into an empty buffer always fits.
    if (received_count + n <= kBufferSize) {
        std::memcpy(received.data() + received_count, chunk.data(), static_cast<std::size_t>(n));
        received_count += n;
        events.PostData(notify_message);
    }
    return n;
}

void NetEndpoint::CloseAccepted() {
    std::lock_guard guard(socket_lock);
    CloseSocket(accepted_socket);
}

void NetEndpoint::CloseClient() {
    std::lock_guard guard(socket_lock);
    CloseSocket(client_socket);
}

void NetEndpoint::MarkFreshStream() {
    std::lock_guard guard(lock);
    fresh_at = received_count;
}

void NetEndpoint::ReportState(int connected) {
    events.PostNetworkState(connected, static_cast<int>(role));
}

void NetEndpoint::AcceptPeer() {
    const int peer = ::accept(listen_socket, nullptr, nullptr);
    if (peer < 0) {
        PrintNetError("server - accept");
        return;
    }
    LimitSendWait(peer);
    {
        std::lock_guard guard(socket_lock);
        accepted_socket = peer;
    }
    MarkFreshStream();
    watched.Add(peer);
    watched.Remove(listen_socket);
    if (server_connected.exchange(1) == 0) {
        ReportState(1);
    }
}

// A failed wait also ends the connection: a peer left unwatched would never be read again
// while both sides still believed they were playing.
void NetEndpoint::DropPeer() {
    const bool had_peer = accepted_socket >= 0;
    server_connected = 0;
    CloseAccepted();
    watched.Clear();
    watched.Add(listen_socket);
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
            if (socket == listen_socket) {
                AcceptPeer();
            } else if (socket == accepted_socket) {
                const int read = ReadChunk(socket);
                if (read < 0) {
                    PrintNetError("server - read");
                }
                drop = drop || read <= 0;
            }
        }
        if (drop) {
            DropPeer();
        }
    }
    server_connected = 0;
    CloseAccepted();
    CloseSocket(listen_socket);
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
        if (ready == 0) {
            continue;
        }
        if (client_connected.exchange(1) == 0) {
            ReportState(1);
        }
        if (!readable[0]) {
            continue;
        }
        const int read = ReadChunk(client_socket);
        if (read < 0) {
            PrintNetError("client - read");
            break;
        }
        if (read == 0) {
            std::fputs("client - zero returned.\n", stderr);
            break;
        }
    }
    client_connected = 0;
    CloseClient();
    running = false;
    ReportState(0);
}
