#include "net/net_endpoint.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/message_codec.h"
#include "net_test_support.h"

namespace {

constexpr int kServer = static_cast<int>(EndpointRole::kServer);
constexpr int kClient = static_cast<int>(EndpointRole::kClient);

// Counts the bytes the codec saw by the penalty messages it decoded.
class PenaltyCounter : public MessageReceiver {
public:
    void OnBoardMessage(const wire::BoardMessage&) override {}
    void OnPieceMessage(const wire::PieceMessage&) override {}
    void OnPenaltyMessage(const wire::PenaltyMessage& m) override { rows.push_back(m.rows); }
    void OnStatsMessage(const wire::StatsMessage&) override {}
    void OnSettingsMessage(const wire::SettingsMessage&) override {}
    std::vector<int> rows;
};

int SendPenalty(NetEndpoint& endpoint, int rows) {
    const auto bytes = wire::Encode(wire::PenaltyMessage{rows});
    return endpoint.SendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

// A server on a free loopback port and one client, both threads running.
struct LoopbackTest : testing::Test {
    void SetUp() override {
        ASSERT_EQ(server.StartListening(0), 1);
        server.StartThread(WM_NET_SERVER_DATA);
    }

    // Connects `client` and waits for the server's report of it.
    void ConnectClient(NetEndpoint& client) {
        ASSERT_NE(client.Connect("127.0.0.1", server.BoundPort()), 0);
        client.StartThread(WM_NET_CLIENT_DATA);
        NetNotice notice;
        ASSERT_TRUE(server_events.NextState(notice));
        ASSERT_EQ(notice, StateNotice(1, kServer));
    }

    // Waits until the endpoint holds `count` bytes, then decodes them.
    void DrainWhen(NetEndpoint& endpoint, int count, MessageCodec& codec) {
        ASSERT_TRUE(WaitUntil([&] { return endpoint.ReceivedCount() >= count; }));
        endpoint.Drain(codec);
    }

    NoticeQueue server_events;
    NoticeQueue client_events;
    NetEndpoint server{EndpointRole::kServer, server_events};
    NetEndpoint client{EndpointRole::kClient, client_events};
    PenaltyCounter server_seen;
    PenaltyCounter client_seen;
    MessageCodec server_codec{server_seen};
    MessageCodec client_codec{client_seen};
};

TEST_F(LoopbackTest, BytesTravelBothWaysAndTheClientConnectsOnFirstActivity) {
    ConnectClient(client);
    EXPECT_TRUE(server.Connected());
    EXPECT_FALSE(client.Connected());  // nothing has arrived from the server yet

    ASSERT_EQ(SendPenalty(server, 3), wire::kPenaltyMessageSize);
    NetNotice notice;
    ASSERT_TRUE(client_events.Next(notice));
    EXPECT_EQ(notice, StateNotice(1, kClient));
    DrainWhen(client, wire::kPenaltyMessageSize, client_codec);
    EXPECT_EQ(client_seen.rows, std::vector<int>{3});
    EXPECT_TRUE(client.Connected());

    ASSERT_EQ(SendPenalty(client, 2), wire::kPenaltyMessageSize);
    DrainWhen(server, wire::kPenaltyMessageSize, server_codec);
    EXPECT_EQ(server_seen.rows, std::vector<int>{2});
    ASSERT_TRUE(server_events.Next(notice));
    EXPECT_EQ(notice, DataNotice(WM_NET_SERVER_DATA));
}

TEST_F(LoopbackTest, PeerClosingMidMessageDropsTheConnectionAndListeningResumes) {
    ConnectClient(client);
    const auto half = wire::Encode(wire::PenaltyMessage{4});
    ASSERT_EQ(client.SendBytes(half.data(), 5), 5);
    client.Join();  // closes the client's socket

    NetNotice notice;
    ASSERT_TRUE(server_events.NextState(notice));
    EXPECT_EQ(notice, StateNotice(0, kServer));
    EXPECT_FALSE(server.Connected());
    server.Drain(server_codec);
    EXPECT_EQ(server_codec.Fill(), 5);  // the half message never completes
    EXPECT_TRUE(server_seen.rows.empty());
    EXPECT_LT(SendPenalty(server, 1), 0);  // nothing to send to, and no signal ends us

    // The next peer's stream starts on a message boundary: the old half message is forgotten.
    NoticeQueue next_events;
    NetEndpoint next{EndpointRole::kClient, next_events};
    ConnectClient(next);
    ASSERT_EQ(SendPenalty(next, 2), wire::kPenaltyMessageSize);
    DrainWhen(server, wire::kPenaltyMessageSize, server_codec);
    EXPECT_EQ(server_seen.rows, std::vector<int>{2});
}

TEST_F(LoopbackTest, ServerStopEndsTheClientWhichReportsZeroReturned) {
    ConnectClient(client);
    testing::internal::CaptureStderr();
    server.Join();
    NetNotice notice;
    ASSERT_TRUE(server_events.NextState(notice));
    EXPECT_EQ(notice, StateNotice(0, kServer));
    // The close counts as the client's first activity, then ends it.
    ASSERT_TRUE(client_events.NextState(notice));
    EXPECT_EQ(notice, StateNotice(1, kClient));
    ASSERT_TRUE(client_events.NextState(notice));
    EXPECT_EQ(notice, StateNotice(0, kClient));
    ASSERT_TRUE(WaitUntil([&] { return !client.Running(); }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "client - zero returned.\n");
    EXPECT_FALSE(client.Connected());
}

TEST_F(LoopbackTest, SecondClientWaitsUntilTheFirstLeaves) {
    ConnectClient(client);
    NoticeQueue second_events;
    NetEndpoint second{EndpointRole::kClient, second_events};
    ASSERT_NE(second.Connect("127.0.0.1", server.BoundPort()), 0);  // sits in the backlog
    second.StartThread(WM_NET_CLIENT_DATA);
    ASSERT_EQ(SendPenalty(second, 9), wire::kPenaltyMessageSize);
    ASSERT_EQ(SendPenalty(client, 1), wire::kPenaltyMessageSize);
    DrainWhen(server, wire::kPenaltyMessageSize, server_codec);
    EXPECT_EQ(server_seen.rows, std::vector<int>{1});

    client.Join();
    NetNotice notice;
    ASSERT_TRUE(server_events.NextState(notice));
    EXPECT_EQ(notice, StateNotice(0, kServer));
    ASSERT_TRUE(server_events.NextState(notice));
    EXPECT_EQ(notice, StateNotice(1, kServer));
    DrainWhen(server, wire::kPenaltyMessageSize, server_codec);
    EXPECT_EQ(server_seen.rows, (std::vector<int>{1, 9}));
}

TEST_F(LoopbackTest, FloodFasterThanTheDrainKeepsTheBufferBounded) {
    ConnectClient(client);
    // 4000 penalty messages in large sends while nobody drains.
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < 500; ++i) {
        const auto one = wire::Encode(wire::PenaltyMessage{1});
        burst.insert(burst.end(), one.begin(), one.end());
    }
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(client.SendBytes(burst.data(), static_cast<int>(burst.size())),
                  static_cast<int>(burst.size()));
    }
    // The reads overtake the missing drain: later chunks are dropped, the buffer stays bounded.
    ASSERT_TRUE(WaitUntil([&] { return server.ReceivedCount() > 8000; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(server.ReceivedCount(), NetEndpoint::kBufferSize);
    EXPECT_LE(server.Drain(server_codec), NetEndpoint::kBufferSize);
    EXPECT_FALSE(server_seen.rows.empty());
    // The connection survives and still carries messages.
    EXPECT_TRUE(server.Connected());
    ASSERT_EQ(SendPenalty(server, 7), wire::kPenaltyMessageSize);
    DrainWhen(client, wire::kPenaltyMessageSize, client_codec);
    EXPECT_EQ(client_seen.rows, std::vector<int>{7});
}

// The other side of a connection as a bare socket that never reads a byte: a client that
// connects to our server, or a server that accepts our client.
class DeafPeer {
public:
    // Connects to our server at port.
    static DeafPeer Client(int port) {
        DeafPeer peer;
        peer.connection = SmallSocket();
        const sockaddr_in address = Loopback(port);
        EXPECT_EQ(
            ::connect(peer.connection, reinterpret_cast<const sockaddr*>(&address), sizeof address),
            0);
        return peer;
    }
    // Listens on a free port for our client; Accept takes it.
    static DeafPeer Server() {
        DeafPeer peer;
        peer.listener = SmallSocket();
        sockaddr_in address = Loopback(0);
        EXPECT_EQ(
            ::bind(peer.listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(peer.listener, 1), 0);
        socklen_t size = sizeof address;
        ::getsockname(peer.listener, reinterpret_cast<sockaddr*>(&address), &size);
        peer.port = ntohs(address.sin_port);
        return peer;
    }
    void Accept() { connection = ::accept(listener, nullptr, nullptr); }

    DeafPeer(DeafPeer&& other) noexcept
        : listener(std::exchange(other.listener, -1)),
          connection(std::exchange(other.connection, -1)),
          port(other.port) {}
    ~DeafPeer() {
        for (const int socket : {connection, listener}) {
            if (socket >= 0) {
                ::close(socket);
            }
        }
    }

    int listener = -1;
    int connection = -1;
    int port = 0;

private:
    DeafPeer() = default;
    // A small receive buffer, so that the connection fills sooner.
    static int SmallSocket() {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        return socket;
    }
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
};

// Sends whole boards until the endpoint refuses one (or a generous safety limit passes);
// returns the longest time one send kept the caller. Paced, it keeps only a few boards waiting
// for the peer, as a game that sends a little now and then does.
std::chrono::steady_clock::duration SendUntilRefused(NetEndpoint& endpoint, bool paced) {
    const auto board = wire::Encode(wire::BoardMessage{});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::chrono::steady_clock::duration longest{};
    while (std::chrono::steady_clock::now() < until) {
        if (paced && endpoint.QueuedCount() >= 8 * wire::kBoardMessageSize) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const int sent = endpoint.SendBytes(board.data(), static_cast<int>(board.size()));
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        if (sent < 0) {
            break;
        }
    }
    return longest;
}

// An endpoint of `role` whose peer never reads, both connected, the endpoint's thread running.
struct DeafConnection {
    explicit DeafConnection(EndpointRole role) : endpoint(role, events) {
        if (role == EndpointRole::kServer) {
            EXPECT_EQ(endpoint.StartListening(0), 1);
            endpoint.StartThread(WM_NET_SERVER_DATA);
            peer.emplace(DeafPeer::Client(endpoint.BoundPort()));
            NetNotice notice;
            EXPECT_TRUE(events.NextState(notice));
            EXPECT_EQ(notice, StateNotice(1, kServer));
        } else {
            peer.emplace(DeafPeer::Server());
            EXPECT_NE(endpoint.Connect("127.0.0.1", peer->port), 0);
            peer->Accept();
            endpoint.StartThread(WM_NET_CLIENT_DATA);
        }
    }
    // Sends until refused; checks that no send held the caller and that the peer was dropped
    // with the given error text and reported as gone.
    void ExpectDroppedWithoutWaiting(bool paced, const std::string& error_text) {
        testing::internal::CaptureStderr();
        const auto longest = SendUntilRefused(endpoint, paced);
        NetNotice notice;
        const bool told = events.NextState(notice);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), error_text);
        EXPECT_LT(longest, std::chrono::milliseconds(50));
        ASSERT_TRUE(told);
        EXPECT_EQ(notice, StateNotice(0, static_cast<int>(endpoint.Role())));
        EXPECT_FALSE(endpoint.Connected());
    }

    NoticeQueue events;
    NetEndpoint endpoint;
    std::optional<DeafPeer> peer;
};

// The user-interface thread only ever hands bytes over: a peer that lets them wait for a few
// seconds is dropped, and the game hears of it as of a vanished peer.
TEST(NetEndpoint, PeerThatStopsReadingNeverHoldsTheSenderAndIsDroppedAfterAFewSeconds) {
    for (const EndpointRole role : {EndpointRole::kServer, EndpointRole::kClient}) {
        const std::string name = role == EndpointRole::kServer ? "server" : "client";
        SCOPED_TRACE(name);
        DeafConnection connection(role);
        connection.ExpectDroppedWithoutWaiting(true, name + " - send: Connection timed out\n");
    }
}

TEST(NetEndpoint, PeerThatLetsTheQueueOverflowIsDroppedAtOnce) {
    DeafConnection connection(EndpointRole::kServer);
    connection.ExpectDroppedWithoutWaiting(false, "server - send: No buffer space available\n");
}

// Bytes handed over just before the connection is stopped still reach the peer.
TEST_F(LoopbackTest, BytesSentRightBeforeAStopStillGoOut) {
    ConnectClient(client);
    ASSERT_EQ(SendPenalty(client, 6), wire::kPenaltyMessageSize);
    client.Join();
    DrainWhen(server, wire::kPenaltyMessageSize, server_codec);
    EXPECT_EQ(server_seen.rows, std::vector<int>{6});
}

TEST(NetEndpoint, ConnectToAClosedPortFailsWithTheConnectText) {
    NoticeQueue events;
    const int free_port = ClosedPort();
    NetEndpoint client{EndpointRole::kClient, events};
    testing::internal::CaptureStderr();
    EXPECT_EQ(client.Connect("127.0.0.1", free_port), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "client - connect: Connection refused\n");
    client.Stop();  // stopping a thread that never ran has no effect
    EXPECT_FALSE(client.Running());
}

TEST(NetEndpoint, PortsOutsideTheTcpRangeAreRefused) {
    NoticeQueue events;
    NetEndpoint server{EndpointRole::kServer, events};
    NetEndpoint client{EndpointRole::kClient, events};
    for (const int port : {-1, 65536, 1 << 30}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(server.StartListening(port), 0);
        EXPECT_EQ(client.Connect("127.0.0.1", port), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "server - bind: Invalid argument\nclient - connect: Invalid argument\n");
    }
}

TEST(NetEndpoint, PortInUseFailsWithTheBindText) {
    NoticeQueue events;
    NetEndpoint first{EndpointRole::kServer, events};
    NetEndpoint second{EndpointRole::kServer, events};
    ASSERT_EQ(first.StartListening(0), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(second.StartListening(first.BoundPort()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "server - bind: Address already in use\n");
}

TEST(NetEndpoint, HostNameResolves) {
    NoticeQueue events;
    NetEndpoint server{EndpointRole::kServer, events};
    ASSERT_EQ(server.StartListening(0), 1);
    NetEndpoint client{EndpointRole::kClient, events};
    EXPECT_NE(client.Connect("localhost", server.BoundPort()), 0);
}

TEST(NetEndpoint, StopRightAfterStartEndsTheThread) {
    NoticeQueue events;
    NetEndpoint server{EndpointRole::kServer, events};
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(server.StartListening(0), 1);
        server.StartThread(WM_NET_SERVER_DATA);
        server.Stop();
        ASSERT_TRUE(WaitUntil([&] { return !server.Running(); }));
        NetNotice notice;
        ASSERT_TRUE(events.NextState(notice));
        EXPECT_EQ(notice, StateNotice(0, kServer));
    }
}

struct DottedCase {
    const char* text;
    std::array<std::uint8_t, 4> bytes;
};

TEST(NetEndpoint, DottedAddressGivesOneBytePerPart) {
    const DottedCase cases[] = {
        {"10.0.0.7", {10, 0, 0, 7}},
        {"300.1.2.3", {44, 1, 2, 3}},  // the low 8 bits of each part
        {"1.2", {1, 2, 0, 0}},
        {"a.b.c.d", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"99999999999999999999999.255.256.1.9", {255, 255, 0, 1}},
        {"192.168.x.4", {192, 168, 0, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDottedAddress(c.text), c.bytes) << c.text;
    }
}

}  // namespace
