// Loopback latency of a mirrored move and decoding speed of the message codec.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "latency_record.h"
#include "net/links.h"
#include "net/message_codec.h"
#include "net/net_session.h"
#include "net_test_support.h"

namespace {

// One side of a connection with its own game, session and notice queue. Network notices wait in
// the queue until the benchmark's thread hands them to the session through Pump or Handle, so that
// thread decides when the session reacts.
struct BenchPeer {
    BenchPeer() : game(std::make_unique<Game>()), session(*game, events) {}
    void Handle(const NetNotice& notice) {
        if (notice.kind == NetNotice::kData) {
            session.OnData(notice.a);
        } else {
            session.OnNetworkState(notice.a, notice.b);
        }
    }
    void Pump() {
        // A zero timeout makes this take what is already queued and return without waiting for
        // more.
        NetNotice notice;
        while (events.Next(notice, std::chrono::milliseconds(0))) {
            Handle(notice);
        }
    }
    // The session is built from the queue and the game, so both are declared before it and outlive
    // it on destruction.
    NoticeQueue events;
    std::unique_ptr<Game> game;
    NetSession session;
};

// From a move on the server to the mirrored piece applied on the client, both in one process.
void BM_MirroredMoveLatency(benchmark::State& state) {
    BenchPeer server;
    BenchPeer client;
    // Port 0 lets the system pick a free port; the client can read the real one from BoundPort
    // only after the server has started.
    server.game->settings.server_port = 0;
    server.session.StartServerCommand();
    client.game->settings.client_port = server.session.Server().BoundPort();
    client.session.ConnectServerCommand();
    WaitUntil([&] {
        server.Pump();
        return server.game->net_connected == 1;
    });
    // Runs kNetStartTicks + 1 ticks, because the bound is included, to bring the server's game to
    // its start.
    for (int tick = 0; tick <= kNetStartTicks; ++tick) {
        server.game->Tick();
    }
    const Piece& sent = server.game->boards[0].current;
    const Piece& mirrored = client.game->boards[1].current;
    // Matching pieces alone would not show that a game is running, so game_over must be 0 as well.
    // This also gives the timed loop a state in which both pieces are equal.
    if (!WaitUntil([&] {
            client.Pump();
            return client.game->game_over == 0 && mirrored == sent;
        })) {
        state.SkipWithError("no network game started");
        return;
    }
    LatencyRecord latency;
    bool left = true;
    for (auto _ : state) {
        latency.Start();
        // Alternating directions bring the piece back every second move, so thousands of
        // iterations do not push it against a wall, where a move would change nothing and there
        // would be no latency to measure.
        server.game->PlayerAction(0, left ? kActionLeft : kActionRight);
        left = !left;
        NetNotice notice;
        // The comparison comes first, so waiting stops as soon as the mirror has caught up. It
        // also ends when Next delivers no notice, so a lost update cannot hang the run.
        while (!(mirrored == sent) && client.events.Next(notice)) {
            client.Handle(notice);
        }
        latency.Stop();
    }
    latency.Report(state, "mirrored move", "moves");
}
// Wall-clock time is needed because this thread mostly sleeps while the bytes travel; its CPU time
// would leave that wait out.
BENCHMARK(BM_MirroredMoveLatency)->Iterations(5000)->UseRealTime();

// Adds up one field of each message, which makes the result depend on the decoding at almost no
// cost of its own.
class CountingReceiver : public MessageReceiver {
public:
    void OnBoardMessage(const wire::BoardMessage& m) override { sum += m.cells[5]; }
    void OnPieceMessage(const wire::PieceMessage& m) override { sum += m.column; }
    void OnPenaltyMessage(const wire::PenaltyMessage& m) override { sum += m.rows; }
    void OnStatsMessage(const wire::StatsMessage& m) override { sum += m.score; }
    void OnSettingsMessage(const wire::SettingsMessage& m) override { sum += m.speed_initial; }
    long sum = 0;
};

// A play-like mix: many piece messages, some stats and boards, few penalties and settings.
std::vector<std::uint8_t> MixedStream(std::size_t bytes) {
    std::vector<std::uint8_t> stream;
    const auto append = [&](const auto& message) {
        stream.insert(stream.end(), message.begin(), message.end());
    };
    wire::BoardMessage board;
    board.cells.fill(130);
    // The size is checked only between rounds, so the stream may run past `bytes` but ends on a
    // whole message. Every 32 rounds give 64 piece, 8 stats and 4 board messages, with one penalty
    // and one settings message.
    for (int i = 0; stream.size() < bytes; ++i) {
        append(wire::Encode(wire::PieceMessage{i % 3, i % 7, i % 4, 130, 4, i % 20}));
        append(wire::Encode(wire::PieceMessage{1, 2, 0, 137, 4, -4}));
        if (i % 4 == 0) {
            append(wire::Encode(wire::StatsMessage{i, i, i, 0, 19}));
        }
        if (i % 8 == 0) {
            append(wire::Encode(board));
        }
        if (i % 32 == 0) {
            append(wire::Encode(wire::PenaltyMessage{1}));
            append(wire::Encode(wire::SettingsMessage{.speed_initial = 19}));
        }
    }
    return stream;
}

template <typename Feed>
void DecodeInChunks(benchmark::State& state, const std::vector<std::uint8_t>& stream, Feed feed) {
    for (auto _ : state) {
        // Chunks cut messages wherever they fall, so joining split messages is part of the cost.
        // As the stream ends on a message boundary, each pass starts with nothing left over from
        // the one before.
        for (std::size_t at = 0; at < stream.size(); at += NetEndpoint::kReceiveChunk) {
            const auto length =
                std::min<std::size_t>(NetEndpoint::kReceiveChunk, stream.size() - at);
            feed(stream.data() + at, static_cast<int>(length));
        }
    }
    // One iteration decodes the whole stream, hence iterations times its size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

// Decoding alone, in the endpoint's largest chunks.
void BM_DecodeMixedMessages(benchmark::State& state) {
    const auto stream = MixedStream(1 << 20);
    CountingReceiver receiver;
    MessageCodec codec{receiver};
    DecodeInChunks(state, stream,
                   [&](const std::uint8_t* bytes, int length) { codec.Receive(bytes, length); });
    // Uses the sum, so the compiler cannot discard the decoding as having no effect.
    benchmark::DoNotOptimize(receiver.sum);
}
BENCHMARK(BM_DecodeMixedMessages);

// Stands in for the notice queue where an endpoint has to be constructed but its notices do not
// matter.
class NoEvents : public NetEvents {
public:
    void PostData(int) override {}
    void PostNetworkState(int, int) override {}
};

// Decoding with the receiving game's effects applied.
void BM_DecodeIntoGame(benchmark::State& state) {
    const auto stream = MixedStream(1 << 20);
    NoEvents events;
    // Never connected or started; it only completes the link, and the chunks go straight to the
    // link's codec.
    NetEndpoint endpoint{EndpointRole::kClient, events};
    // One game takes all iterations, so its state carries over from pass to pass.
    Game game;
    EndpointLink link{game, endpoint};
    DecodeInChunks(state, stream, [&](const std::uint8_t* bytes, int length) {
        link.Codec().Receive(bytes, length);
    });
}
BENCHMARK(BM_DecodeIntoGame);

}  // namespace
