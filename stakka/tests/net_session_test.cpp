// Two headless games playing each other over loopback: the test thread acts as both
// user-interface threads, handing each side's endpoint notices to its session.

#include "net/net_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "doubles/memory_store.h"
#include "engine/piece_templates.h"
#include "net_test_support.h"

namespace {

constexpr int kServer = 0;
constexpr int kClient = 1;
constexpr int kColourBlock = 130;

struct Peer {
    Peer() {
        game = std::make_unique<Game>(&store);
        session = std::make_unique<NetSession>(*game, events);
    }
    // Handles every notice queued so far, as the window's event loop would.
    void Pump() {
        NetNotice notice;
        while (events.Next(notice, std::chrono::milliseconds(0))) {
            if (!session) {
                continue;  // the program has ended: its queued notices go with it
            }
            if (notice.kind == NetNotice::kData) {
                session->OnData(notice.a);
            } else {
                session->OnNetworkState(notice.a, notice.b);
            }
        }
    }
    // Ends the program: threads stopped, then the game writes its settings.
    void Quit() {
        session.reset();
        game.reset();
    }

    MemoryStore store;
    NoticeQueue events;
    std::unique_ptr<Game> game;
    std::unique_ptr<NetSession> session;
};

bool SamePlace(const Piece& a, const Piece& b) {
    return a.kind == b.kind && a.rotation == b.rotation && a.column == b.column && a.row == b.row &&
           a.block == b.block && a.cells == b.cells;
}

// Fills rows first..19 of board 0 with colour blocks, leaving column `gap` open.
void FillRows(Board& board, int first, int gap) {
    for (int column = 0; column < kBoardColumns; ++column) {
        for (int row = first; row < kBoardRows; ++row) {
            board.Cell(column, row) = column == gap ? 0 : kColourBlock;
        }
    }
}

int EmptyCells(const Board& board, int row) {
    int empty = 0;
    for (int column = 0; column < kBoardColumns; ++column) {
        empty += board.Cell(column, row) == 0 ? 1 : 0;
    }
    return empty;
}

class NetworkGameTest : public testing::Test {
protected:
    void SetUp() override {
        server.game->settings.server_port = 0;  // a free port, so parallel runs never clash
        server.session->StartServerCommand();
        ASSERT_TRUE(server.session->Server().Running());
        client.game->settings.client_port = server.session->Server().BoundPort();
        client.session->ConnectServerCommand();
        ASSERT_TRUE(client.session->Client().Running());
        ASSERT_TRUE(PumpUntil([&] { return server.game->net_connected == 1; }));
        // The server starts the game on its eleventh tick after the connection.
        for (int tick = 0; tick < 10; ++tick) {
            server.game->Tick();
            ASSERT_EQ(server.game->net_start_pending, 1);
        }
        server.game->Tick();
        ASSERT_EQ(server.game->net_start_pending, 0);
        ASSERT_TRUE(PumpUntil([&] {
            return client.game->net_connected == 1 && client.game->game_over == 0 &&
                   SamePlace(client.game->boards[1].current, server.game->boards[0].current);
        }));
        ASSERT_EQ(server.game->game_over, 0);
    }

    bool PumpUntil(const std::function<bool()>& done) {
        return WaitUntil([&] {
            server.Pump();
            client.Pump();
            return done();
        });
    }

    // Lands an I upright in column 9 of the server's well over four rows open there.
    void ServerClearsFourRows() {
        Board& local = server.game->boards[0];
        FillRows(local, 16, 9);
        Piece upright = PieceTemplates()[kKindI];
        upright.rotation = 1;  // cells (1, 0..3)
        upright.column = 8;
        upright.row = 0;
        upright.block = kColourBlock;
        local.current = upright;
        server.game->board_changed = 1;
        server.game->PlayerAction(0, kActionDrop);
    }

    Peer server;
    Peer client;
};

TEST_F(NetworkGameTest, ServerStartsTheGameAndMovesMirror) {
    EXPECT_EQ(server.game->net_role, kServer);
    EXPECT_EQ(client.game->net_role, kClient);
    for (const KeyAction action : {kActionLeft, kActionLeft, kActionRotate, kActionDown}) {
        server.game->PlayerAction(0, action);
        client.game->PlayerAction(0, action);
        ASSERT_TRUE(PumpUntil([&] {
            return SamePlace(client.game->boards[1].current, server.game->boards[0].current) &&
                   SamePlace(server.game->boards[1].current, client.game->boards[0].current);
        })) << "after action "
            << action;
    }
    // The preview is on by default, so the next piece travels too.
    EXPECT_TRUE(SamePlace(client.game->boards[1].next, server.game->boards[0].next));
}

TEST_F(NetworkGameTest, FourRowClearSendsThreePenaltyRowsAtOnce) {
    server.game->settings.highlight_mode = 0;
    const int holes = client.game->settings.penalty_free;
    ServerClearsFourRows();
    ASSERT_TRUE(PumpUntil([&] { return EmptyCells(client.game->boards[0], 19) != kBoardColumns; }));
    for (int row = 17; row < kBoardRows; ++row) {
        EXPECT_EQ(EmptyCells(client.game->boards[0], row), holes) << "row " << row;
    }
    EXPECT_EQ(EmptyCells(client.game->boards[0], 16), kBoardColumns);
    // The client answers with its new board, which the server mirrors.
    ASSERT_TRUE(
        PumpUntil([&] { return server.game->boards[1].cells == client.game->boards[0].cells; }));
}

TEST_F(NetworkGameTest, FourRowClearWithHighlightSendsThePenaltyAfterTheRemovalTick) {
    server.game->settings.highlight_mode = 1;
    ServerClearsFourRows();
    EXPECT_EQ(server.game->boards[0].pending_penalty, 3);
    // Nothing arrives before the tick that removes the marked rows.
    PumpUntil([&] { return client.game->boards[1].pieces == server.game->boards[0].pieces; });
    EXPECT_EQ(EmptyCells(client.game->boards[0], 19), kBoardColumns);
    server.game->Tick();
    EXPECT_EQ(server.game->boards[0].pending_penalty, 0);
    ASSERT_TRUE(PumpUntil([&] { return EmptyCells(client.game->boards[0], 19) != kBoardColumns; }));
    for (int row = 17; row < kBoardRows; ++row) {
        EXPECT_EQ(EmptyCells(client.game->boards[0], row), client.game->settings.penalty_free);
    }
    // The board message went out before the penalty: the mirror shows the cleared well.
    EXPECT_EQ(client.game->boards[1].cells, server.game->boards[0].cells);
}

TEST_F(NetworkGameTest, PauseOnEitherSidePausesBoth) {
    client.game->TogglePause();
    ASSERT_TRUE(PumpUntil([&] { return server.game->settings.paused == 1; }));
    server.game->TogglePause();
    ASSERT_TRUE(PumpUntil([&] { return client.game->settings.paused == 0; }));
    EXPECT_EQ(server.game->settings.paused, 0);
}

TEST_F(NetworkGameTest, TopOutCountsALossHereAndAWinThere) {
    Board& local = server.game->boards[0];
    FillRows(local, 2, 0);  // rows 2..19 full but for column 0: no row clears
    Piece tee = PieceTemplates()[kKindT];
    tee.block = kColourBlock;
    local.current = tee;
    server.game->PlayerAction(0, kActionDrop);
    EXPECT_EQ(server.game->game_over, 1);
    EXPECT_EQ(server.game->high_scores.network_loses, 1);
    ASSERT_TRUE(PumpUntil([&] { return client.game->game_over == 1; }));
    EXPECT_EQ(client.game->high_scores.network_wins, 1);
    EXPECT_EQ(client.game->high_scores.network_loses, 0);
    EXPECT_EQ(client.game->boards[0].winner, 1);
}

TEST_F(NetworkGameTest, SharedSettingsTakenFromThePeerPersistAtExit) {
    GameSettings& shared = server.game->settings;
    shared.speed_initial = 7;
    shared.level_mode = 1;
    shared.penalty_free = 4;
    shared.animation = 1;  // not shared
    server.game->SendSettings(false);
    ASSERT_TRUE(PumpUntil([&] { return client.game->settings.speed_initial == 7; }));
    client.Quit();
    const auto stored = [&](const char* key) {
        return std::get<int32_t>(client.store.values.at({"Settings", key}));
    };
    EXPECT_EQ(stored("speed_initial"), 7);
    EXPECT_EQ(stored("level_mode"), 1);
    EXPECT_EQ(stored("penalty_free"), 4);
    EXPECT_EQ(stored("animation"), 0);
}

TEST_F(NetworkGameTest, PeerVanishingMidGameLeavesNetworkModeAndTheServerListensOn) {
    EXPECT_EQ(server.session->TakeNotice(), "");  // the connection cleared any earlier notice
    client.Quit();
    ASSERT_TRUE(PumpUntil([&] { return server.game->net_connected == 0; }));
    EXPECT_EQ(server.game->server_on, 1);
    EXPECT_EQ(server.session->TakeNotice(), "The other player has left the network game");
    Peer next;
    next.game->settings.client_port = server.session->Server().BoundPort();
    next.session->ConnectServerCommand();
    ASSERT_TRUE(WaitUntil([&] {
        server.Pump();
        next.Pump();
        return server.game->net_connected == 1;
    }));
}

TEST_F(NetworkGameTest, ServerStopClearsTheClientsConnectCheckMark) {
    server.session->TakeNotice();
    client.session->TakeNotice();
    server.session->StartServerCommand();  // unchecks "Start Server"
    EXPECT_EQ(server.game->server_on, 0);
    ASSERT_TRUE(PumpUntil([&] {
        return client.game->client_on == 0 && client.game->net_connected == 0 &&
               server.game->net_connected == 0;
    }));
    EXPECT_FALSE(client.session->Client().Running());
    EXPECT_EQ(client.session->TakeNotice(), "The other player has left the network game");
    EXPECT_EQ(server.session->TakeNotice(), "");  // its own player stopped it
}

// A failed start must not look like a live one: the check mark goes again and the player is
// told why; the error text stays on stderr.
TEST(NetSession, FailedStartsClearTheirCheckMarkAndSayWhy) {
    NoticeQueue events;
    NetEndpoint holder{EndpointRole::kServer, events};
    ASSERT_EQ(holder.StartListening(0), 1);
    const int busy_port = holder.BoundPort();
    const int closed_port = ClosedPort();
    Peer client;
    client.game->settings.client_port = closed_port;
    testing::internal::CaptureStderr();
    client.session->ConnectServerCommand();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "client - connect: Connection refused\n");
    EXPECT_EQ(client.game->client_on, 0);
    EXPECT_FALSE(client.session->Client().Running());
    EXPECT_EQ(client.session->TakeNotice(), "Could not connect to 127.0.0.1 port " +
                                                std::to_string(closed_port) +
                                                ": Connection refused");
    EXPECT_EQ(client.session->TakeNotice(), std::nullopt);

    Peer server;
    server.game->settings.server_port = busy_port;
    testing::internal::CaptureStderr();
    server.session->StartServerCommand();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "server - bind: Address already in use\n");
    EXPECT_EQ(server.game->server_on, 0);
    EXPECT_FALSE(server.session->Server().Running());
    EXPECT_EQ(server.session->TakeNotice(), "Could not start the server on port " +
                                                std::to_string(busy_port) +
                                                ": Address already in use");
}

TEST(NetSession, StaleEndNoticeOfAnEarlierClientDoesNotStopTheNewOne) {
    Peer server;
    server.game->settings.server_port = 0;
    server.session->StartServerCommand();
    Peer client;
    client.game->settings.client_port = server.session->Server().BoundPort();
    client.session->ConnectServerCommand();
    client.session->ConnectServerCommand();  // off again; its end notice is still queued
    client.session->ConnectServerCommand();  // and on: a new thread runs
    ASSERT_TRUE(client.session->Client().Running());
    client.Pump();
    EXPECT_EQ(client.game->client_on, 1);
    EXPECT_TRUE(client.session->Client().Running());
}

}  // namespace
