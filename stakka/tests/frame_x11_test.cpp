// The main frame on a real X server: the hints a window manager reads, and the close request
// it sends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "qt_test_app.h"
#include "records/ui/main_frame.h"

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
    xcb_connection_t* connection = Connection();
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply != nullptr) {
        atom = reply->atom;
    }
    std::free(reply);
    return atom;
}

// The 32-bit words of a window property, as a window manager reads them.
std::vector<uint32_t> Property(xcb_window_t window, xcb_atom_t property) {
    xcb_connection_t* connection = Connection();
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<uint32_t> words;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        words.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return words;
}

// What a window manager sends for the close box.
void SendDeleteWindow(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(Connection());
}

class FrameOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        if (Connection() == nullptr) {
            GTEST_SKIP() << "needs the xcb platform on an X server";
        }
    }
};

// A fixed-size window offers no maximising: the Motif hints leave out the maximise function and
// button, and the size hints make the smallest and largest size the window's size. (Some window
// managers, openbox among them, still draw the button; it does nothing there.)
TEST_F(FrameOnX11, TheWindowManagerHintsOfferNoMaximising) {
    RecordingShell shell;
    CMainFrame frame(nullptr, shell);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const auto window = static_cast<xcb_window_t>(frame.winId());

    constexpr uint32_t kMwmFunctions = 1, kMwmDecorations = 2;
    constexpr uint32_t kMwmFunctionAll = 1, kMwmFunctionMaximize = 0x10, kMwmFunctionMinimize = 8;
    constexpr uint32_t kMwmDecorAll = 1, kMwmDecorMaximize = 0x40, kMwmDecorMinimize = 0x20;
    const std::vector<uint32_t> motif = Property(window, Atom("_MOTIF_WM_HINTS"));
    ASSERT_GE(motif.size(), 3u);
    ASSERT_EQ(motif[0] & (kMwmFunctions | kMwmDecorations), kMwmFunctions | kMwmDecorations);
    EXPECT_EQ(motif[1] & (kMwmFunctionAll | kMwmFunctionMaximize), 0u);
    EXPECT_NE(motif[1] & kMwmFunctionMinimize, 0u);
    EXPECT_EQ(motif[2] & (kMwmDecorAll | kMwmDecorMaximize), 0u);
    EXPECT_NE(motif[2] & kMwmDecorMinimize, 0u);

    constexpr uint32_t kMinSize = 16, kMaxSize = 32;
    const std::vector<uint32_t> size = Property(window, XCB_ATOM_WM_NORMAL_HINTS);
    ASSERT_GE(size.size(), 9u);
    ASSERT_EQ(size[0] & (kMinSize | kMaxSize), kMinSize | kMaxSize);
    EXPECT_EQ(size[5], size[7]);  // minimum and maximum width
    EXPECT_EQ(size[6], size[8]);  // minimum and maximum height
    EXPECT_EQ(static_cast<int>(size[5]), frame.width());
    EXPECT_EQ(static_cast<int>(size[6]), frame.height());
}

// A close request ends the program whenever it comes during start-up: before the window is
// first painted, while it is framed and during the first ticks of play.
TEST_F(FrameOnX11, ACloseRequestAtAnyMomentOfStartUpEndsTheProgram) {
    const int delays_ms[] = {0, 1, 5, 20, 50, 100, 200, 300, 350, 400, 450, 500, 600, 800, 1000};
    for (const int delay : delays_ms) {
        RecordingShell shell;
        CMainFrame frame(nullptr, shell);
        QTimer::singleShot(delay, &frame, [&frame] {
            SendDeleteWindow(static_cast<xcb_window_t>(frame.winId()));
        });
        bool lost = false;
        QTimer safety_net;
        safety_net.setSingleShot(true);
        QObject::connect(&safety_net, &QTimer::timeout, [&lost] {
            lost = true;
            QApplication::exit(1);
        });
        safety_net.start(10000);
        EXPECT_EQ(frame.Run(), 0) << delay;
        EXPECT_FALSE(lost) << "a close " << delay << " ms into start-up was lost";
        EXPECT_FALSE(frame.isVisible()) << delay;
    }
}

}  // namespace

STAKKA_QT_TEST_MAIN()
