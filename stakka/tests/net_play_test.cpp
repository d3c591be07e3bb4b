/*
 * Connects two games in one process, each behind its own CNetPlay, and checks that news from the
 * network threads changes a game only while the Qt event loop runs. The fixture starts the server
 * first because the client needs the port it was bound to; each test then connects the client and
 * processes events until the expected state shows.
 */
#include "net/ui/net_play.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <memory>

#include "event_loop_wait.h"

namespace {

struct NetPlayTest : testing::Test {
    NetPlayTest() {
        // Port 0 lets the system pick a free port, so the number for the client can be read only
        // after OnStartServer.
        server_game.settings.server_port = 0;
        server.OnStartServer();
        client_game.settings.client_port = server.Session().Server().BoundPort();
    }

    // Both games are declared before the CNetPlay objects that refer to them, so they are
    // destroyed last.
    Game server_game;
    Game client_game;
    CNetPlay server{server_game};
    std::unique_ptr<CNetPlay> client = std::make_unique<CNetPlay>(client_game);
};

TEST_F(NetPlayTest, ConnectionReachesTheGameOnlyThroughTheEventLoop) {
    QSignalSpy changes(&server, &CNetPlay::NetworkStateChanged);
    client->OnConnectServer();
    EXPECT_EQ(client_game.client_on, 1);
    // The server thread has accepted, but the game hears of it in the event loop only.
    QElapsedTimer clock;
    clock.start();
    // Sleeps instead of processing events, so the notice of the connection stays queued and
    // net_connected must still be 0 below.
    while (!server.Session().Server().Connected() && clock.elapsed() < 5000) {
        QThread::msleep(1);
    }
    ASSERT_TRUE(server.Session().Server().Connected());
    EXPECT_EQ(server_game.net_connected, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return server_game.net_connected == 1; }));
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(server_game.net_start_pending, 1);

    for (int tick = 0; tick <= kNetStartTicks; ++tick) {
        server_game.Tick();
    }
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return client_game.net_connected == 1 && client_game.game_over == 0 &&
               client_game.boards[1].current == server_game.boards[0].current;
    }));
}

TEST_F(NetPlayTest, ClosingOneProgramMidGameJoinsItsThreadAndTheOtherLeavesNetworkMode) {
    client->OnConnectServer();
    ASSERT_TRUE(ProcessEventsUntil([&] { return server_game.net_connected == 1; }));
    server_game.NewGame();
    server_game.SendSettings(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return client_game.net_connected == 1; }));
    client.reset();  // its queued notices go with it
    ASSERT_TRUE(ProcessEventsUntil([&] { return server_game.net_connected == 0; }));
    EXPECT_EQ(server_game.server_on, 1);
    EXPECT_TRUE(server.Session().Server().Running());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
