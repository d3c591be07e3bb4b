// Network play as the player sees it in the main window: check marks and status-bar notices
// of "Start Server" and "Connect to Server" when a start fails and when the peer goes.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <memory>
#include <string>

#include "engine/view/command_ids.h"
#include "event_loop_wait.h"
#include "net_test_support.h"
#include "qt_test_app.h"
#include "records/ui/main_frame.h"

namespace {

// One stakka window, its first game started as at program start.
struct Window {
    Window() : frame(std::make_unique<CMainFrame>((TestApp(), nullptr), shell)) {
        frame->View()->OnInitialUpdate();
        frame->show();
    }
    Game& game() { return frame->View()->GetGame(); }
    NetSession& session() { return frame->View()->NetPlay().Session(); }
    QAction& action(int command) { return *frame->Action(command); }
    // The status bar's own text, "Ready" unless a notice stands in its place.
    QString notice() { return frame->statusBar()->findChild<QLabel*>()->text(); }

    RecordingShell shell;
    std::unique_ptr<CMainFrame> frame;
};

TEST(NetFrame, ConnectToAPortWhereNobodyListensIsUntickedAndSaysWhy) {
    Window window;
    const int port = ClosedPort();
    window.game().settings.client_port = port;
    testing::internal::CaptureStderr();
    window.action(kCmdConnectServer).trigger();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "client - connect: Connection refused\n");
    EXPECT_FALSE(window.action(kCmdConnectServer).isChecked());
    EXPECT_EQ(window.notice(),
              QString("Could not connect to 127.0.0.1 port %1: Connection refused").arg(port));
    EXPECT_TRUE(window.action(kCmdTwoPlayer).isEnabled());  // no network game
    // The pointer passing over a button and leaving it again does not wipe the notice.
    for (const QString& tip : {QStringLiteral("Start game"), QString()}) {
        QStatusTipEvent passing(tip);
        QCoreApplication::sendEvent(window.frame.get(), &passing);
    }
    EXPECT_TRUE(window.notice().startsWith("Could not connect"));
    // Choosing the command again begins anew.
    window.game().settings.client_port = 0;
    testing::internal::CaptureStderr();
    window.action(kCmdConnectServer).trigger();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(window.notice().startsWith("Could not connect to 127.0.0.1 port 0"));
}

TEST(NetFrame, ServerThatCannotListenIsUntickedAndSaysWhy) {
    NoticeQueue events;
    NetEndpoint holder{EndpointRole::kServer, events};
    ASSERT_EQ(holder.StartListening(0), 1);
    Window window;
    window.game().settings.server_port = holder.BoundPort();
    testing::internal::CaptureStderr();
    window.action(kCmdStartServer).trigger();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "server - bind: Address already in use\n");
    EXPECT_FALSE(window.action(kCmdStartServer).isChecked());
    EXPECT_EQ(window.notice(), QString("Could not start the server on port %1: Address already "
                                       "in use")
                                   .arg(holder.BoundPort()));
}

// Two windows play a network game; then one side goes.
class NetFrameGame : public testing::Test {
protected:
    void SetUp() override {
        server.game().settings.server_port = 0;
        server.action(kCmdStartServer).trigger();
        ASSERT_TRUE(server.action(kCmdStartServer).isChecked());
        client.game().settings.client_port = server.session().Server().BoundPort();
        client.action(kCmdConnectServer).trigger();
        ASSERT_TRUE(client.action(kCmdConnectServer).isChecked());
        // The view timers run: the server starts the game about half a second later.
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return client.game().net_connected == 1 && client.game().game_over == 0 &&
                   client.game().boards[1].current == server.game().boards[0].current;
        }));
        EXPECT_FALSE(client.action(kCmdTwoPlayer).isEnabled());
        EXPECT_EQ(server.notice(), "Ready");
    }

    Window server;
    Window client;
};

TEST_F(NetFrameGame, ClientQuittingMidGameIsToldOnTheServerWhichListensOn) {
    client.frame.reset();
    ASSERT_TRUE(ProcessEventsUntil([&] { return server.game().net_connected == 0; }));
    EXPECT_EQ(server.notice(), "The other player has left the network game");
    EXPECT_TRUE(server.action(kCmdStartServer).isChecked());
    EXPECT_TRUE(server.action(kCmdTwoPlayer).isEnabled());
}

TEST_F(NetFrameGame, ServerGoingMidGameUnticksTheClientAndTellsIt) {
    testing::internal::CaptureStderr();
    server.action(kCmdStartServer).trigger();  // the server's player stops it
    ASSERT_TRUE(ProcessEventsUntil([&] { return client.game().net_connected == 0; }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "client - zero returned.\n");
    EXPECT_FALSE(client.action(kCmdConnectServer).isChecked());
    EXPECT_EQ(client.notice(), "The other player has left the network game");
    EXPECT_FALSE(server.action(kCmdStartServer).isChecked());
    EXPECT_EQ(server.notice(), "Ready");  // its own player stopped it
}

}  // namespace

STAKKA_QT_TEST_MAIN()
