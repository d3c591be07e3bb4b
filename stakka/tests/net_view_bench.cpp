// Key-to-repaint time of the playfield view while it serves a network game: with a peer that
// reads everything it is sent, and with one that reads nothing at all.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/view/stakka_view.h"
#include "engine/view/view_layout.h"
#include "event_loop_wait.h"
#include "latency_record.h"

namespace {

constexpr int kLeftCode = 37;
constexpr int kLeftData = 331;
constexpr int kRightCode = 39;
constexpr int kRightData = 333;

// Made on first use and never destroyed: at exit Qt's own statics may already be gone.
QApplication& App() {
    static int argc = 1;
    static char name[] = "stakka_net_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The other player as a bare socket: it either reads and discards everything or never reads.
class RawPeer {
public:
    RawPeer(int port, bool reads) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (!reads) {
            const int small = 4096;  // fills sooner; the kernel rounds it up
            ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            ::connect(socket_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
        if (reads) {
            reader_ = std::thread([this] {
                char sink[16384];
                while (::recv(socket_, sink, sizeof sink, 0) > 0) {
                }
            });
        }
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer() {
        ::shutdown(socket_, SHUT_RDWR);
        if (reader_.joinable()) {
            reader_.join();
        }
        ::close(socket_);
    }
    bool Connected() const { return connected_; }

private:
    int socket_ = -1;
    bool connected_ = false;
    std::thread reader_;
};

// Sends boards until the connection takes no more and bytes wait on this side: from then on
// every byte sent waits behind them.
bool FillTowardsAPeerThatDoesNotRead(Game& game, NetEndpoint& endpoint) {
    for (int burst = 0; burst < 10000 && endpoint.QueuedCount() == 0; ++burst) {
        for (int board = 0; board < 10; ++board) {
            game.active_link->SendBoardMessage();
        }
        // Time for the endpoint thread to write whatever the connection still takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return endpoint.QueuedCount() > 0;
}

// state.range(0): 1 the peer reads, 0 it reads nothing.
void BM_KeyToRepaintInANetworkGame(benchmark::State& state) {
    App();
    const bool peer_reads = state.range(0) != 0;
    CStakkaView view(nullptr, nullptr);
    view.resize(kBackdropWidth, kBackdropHeight);
    view.show();
    Game& game = view.GetGame();
    game.settings.server_port = 0;
    view.OnStartServer();
    RawPeer peer(view.NetPlay().Session().Server().BoundPort(), peer_reads);
    if (!peer.Connected() || !ProcessEventsUntil([&] { return game.net_connected == 1; })) {
        state.SkipWithError("no peer connected");
        return;
    }
    for (int tick = 0; tick <= kNetStartTicks; ++tick) {
        game.Tick();
    }
    if (!peer_reads && !FillTowardsAPeerThatDoesNotRead(game, view.NetPlay().Session().Server())) {
        state.SkipWithError("the connection never filled");
        return;
    }
    LatencyRecord latency;
    bool left = true;
    for (auto _ : state) {
        latency.Start();
        view.OnKeyDown(left ? kLeftCode : kRightCode, 1, left ? kLeftData : kRightData);
        latency.Stop();
        left = !left;
    }
    if (game.net_connected != 1) {
        state.SkipWithError("the peer was dropped while measuring");
    }
    latency.Report(state,
                   peer_reads ? "key to repaint, peer reading" : "key to repaint, peer not reading",
                   "keys");
}
BENCHMARK(BM_KeyToRepaintInANetworkGame)->Arg(1)->Iterations(300)->UseRealTime();
BENCHMARK(BM_KeyToRepaintInANetworkGame)->Arg(0)->Iterations(300)->UseRealTime();

}  // namespace
