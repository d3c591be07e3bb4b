/*
 * Drives GameApplication through start, frames, pauses, input, mode changes and close on a clock
 * the test moves by hand. A test changes that clock, sends a Qt event or a message, and compares
 * the logs ProbeApplication kept of hooks, messages and failure boxes. Hooks are often cleared
 * after Create so that only later calls are compared. Where a dialog or a real message box will
 * open, a polling timer is started first, because the call under test does not return until
 * something answers it.
 */
#include "platform/app/game_application.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "doubles/menu_outline.h"

namespace {

// One request for a failure box. The defaulted comparison lets a test check a whole sequence of
// them with a single EXPECT_EQ.
struct Box {
    AppResult result;
    FailureBox kind;
    bool operator==(const Box&) const = default;
};

// An application on the offscreen backend that logs its hooks and messages.
class ProbeApplication : public GameApplication {
public:
    // The clock function keeps a reference to the caller's variable, so that variable must outlive
    // the application.
    explicit ProbeApplication(double& realTime)
        : GameApplication(RenderBackend::Offscreen, [&realTime] { return realTime; }) {
        windowTitle_ = QStringLiteral("Probe");
        creationClientSize_ = QSize(320, 200);
        // One popup with two entries, then a top-level entry that is a command itself, so both
        // shapes of menu item are covered.
        windowMenu_ = {{QStringLiteral("&Mode"),
                        {{QStringLiteral("Device..."), kCmdChangeDevice},
                         {QStringLiteral("Probe"), kProbeCommand}}},
                       {QStringLiteral("&Go"), kGoCommand}};
    }

    static constexpr int kProbeCommand = 50001;
    static constexpr int kGoCommand = 50002;

    std::vector<std::string> hooks;
    std::vector<Box> boxes;
    std::vector<WindowMessage> messages;
    std::vector<bool> leftHeldInFrames;   // Left as each frame read it
    int initFailures = 0;                 // this many InitDeviceObjects calls fail
    std::function<void()> whileBoxShows;  // what happens while a failure box is open
    bool failRender = false;
    bool failRestore = false;

    long MsgProc(const WindowMessage& message) override {
        // Logged before the base class acts, so a message is on record even if handling it opens a
        // dialog or closes the window, and messages sent meanwhile come after it.
        messages.push_back(message);
        return GameApplication::MsgProc(message);
    }
    // vk is a Windows virtual-key code, not a Qt key: Qt::Key_Left is looked up as 0x25.
    bool sawKeyDown(int vk) const {
        for (const WindowMessage& m : messages) {
            if (m.kind == MessageKind::KeyDown && m.param == vk) {
                return true;
            }
        }
        return false;
    }
    // Shows the window again, as the end of every device's InitDeviceObjects does.
    void showAgain() { showMainWindowRestored(); }
    bool sawCommand(int id) const {
        for (const WindowMessage& m : messages) {
            if (m.kind == MessageKind::Command && m.param == id) {
                return true;
            }
        }
        return false;
    }

protected:
    AppResult OneTimeSceneInit() override { return log("OneTimeSceneInit"); }
    AppResult deviceCreated() override { return log("deviceCreated"); }
    AppResult InitDeviceObjects() override {
        log("InitDeviceObjects");
        // Counts down with each try: a value of 1 fails the first device and lets the second load,
        // while 2 fails both.
        if (initFailures > 0) {
            --initFailures;
            return kAppFail;
        }
        // Reached only when loading succeeds, so a start in which every try fails leaves the
        // window hidden.
        showMainWindowRestored();
        return kAppOk;
    }
    AppResult RestoreDeviceObjects() override {
        log("RestoreDeviceObjects");
        return failRestore ? kAppFail : kAppOk;
    }
    AppResult FrameMove() override {
        // Reads the key at the point where a game would, giving one entry for each frame that was
        // moved. Calls to frame() that make no frame add nothing.
        leftHeldInFrames.push_back(keyboard().isKeyDown(0x25));
        return log("FrameMove");
    }
    AppResult Render() override {
        log("Render");
        return failRender ? kAppFail : kAppOk;
    }
    AppResult InvalidateDeviceObjects() override { return log("InvalidateDeviceObjects"); }
    AppResult DeleteDeviceObjects() override { return log("DeleteDeviceObjects"); }
    AppResult FinalCleanup() override { return log("FinalCleanup"); }
    void deviceReleasing() override { log("deviceReleasing"); }
    void showFailureBox(AppResult result, FailureBox kind) override {
        // Takes the place of the real box, which would wait for the user. The request is logged
        // first; whileBoxShows can then play the part of the box's event loop.
        boxes.push_back({result, kind});
        if (whileBoxShows) {
            whileBoxShows();
        }
    }

private:
    // Returns success so that a hook with nothing else to do can log and return in one line.
    AppResult log(const char* hook) {
        hooks.emplace_back(hook);
        return kAppOk;
    }
};

using Hooks = std::vector<std::string>;

class GameApplicationTest : public ::testing::Test {
protected:
    // Declared before app, which refers to it, so it is built first and destroyed last. It starts
    // at 10 rather than 0, which shows that application time counts from the start of the
    // application and not from the clock's zero.
    double real = 10.0;
    ProbeApplication app{real};

    // sendEvent delivers at once, so the effect can be checked on the next line. The native key
    // codes are zero, which leaves only the Qt key and modifiers to translate from.
    void sendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool repeat = false) {
        QKeyEvent event(type, key, modifiers, 0, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(app.renderWindow(), &event);
    }
};

TEST_F(GameApplicationTest, CreateRunsTheHooksInOrderAndShowsTheWindowWhenLoaded) {
    ASSERT_EQ(app.Create(), kAppOk);
    // FrameMove and Render are absent: Create loads everything but makes no frame.
    EXPECT_EQ(app.hooks, (Hooks{"OneTimeSceneInit", "deviceCreated", "InitDeviceObjects",
                                "RestoreDeviceObjects"}));
    EXPECT_TRUE(app.windowVisible());
    EXPECT_TRUE(app.ready());
    EXPECT_TRUE(app.boxes.empty());
}

TEST_F(GameApplicationTest, FailingObjectsWarnThenErrorAndTheWindowNeverShows) {
    // Two failures use up both tries. The first box is a warning because another device follows,
    // the second an error because none does.
    app.initFailures = 2;
    EXPECT_TRUE(appFailed(app.Create()));
    EXPECT_EQ(app.boxes,
              (std::vector<Box>{{kAppFail, FailureBox::Warning}, {kAppFail, FailureBox::Error}}));
    EXPECT_FALSE(app.windowVisible());
    EXPECT_EQ(app.hooks.back(), "FinalCleanup");
    // A start that failed is no success for whoever started the program.
    EXPECT_EQ(app.Run(), EXIT_FAILURE);
}

TEST_F(GameApplicationTest, FailingHardwareDeviceGoesOnWithTheSoftwareOne) {
    app.initFailures = 1;
    ASSERT_EQ(app.Create(), kAppOk);
    EXPECT_EQ(app.boxes, (std::vector<Box>{{kAppFail, FailureBox::Warning}}));
    // The failed try released what it made before the second device came up.
    EXPECT_EQ(app.hooks, (Hooks{"OneTimeSceneInit", "deviceCreated", "InitDeviceObjects",
                                "InvalidateDeviceObjects", "DeleteDeviceObjects", "deviceReleasing",
                                "deviceCreated", "InitDeviceObjects", "RestoreDeviceObjects"}));
    EXPECT_TRUE(app.windowVisible());
}

TEST_F(GameApplicationTest, TerminationWhileTheStartWarningShowsEndsWithoutTheSecondDevice) {
    app.initFailures = 1;
    app.whileBoxShows = [] {
        // The box runs an event loop of its own, which sees the signal.
        ::raise(SIGTERM);
        // processEvents returns as soon as nothing is pending, so one round might end before the
        // signal has become an event; many rounds leave room for it.
        for (int i = 0; i < 100; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    EXPECT_TRUE(appFailed(app.Create()));
    // The failed device is released as usual, but no second deviceCreated follows: the close goes
    // straight to FinalCleanup.
    EXPECT_EQ(app.hooks, (Hooks{"OneTimeSceneInit", "deviceCreated", "InitDeviceObjects",
                                "InvalidateDeviceObjects", "DeleteDeviceObjects", "deviceReleasing",
                                "FinalCleanup"}));
    EXPECT_EQ(app.boxes.size(), 1u);
    EXPECT_FALSE(app.windowVisible());
    EXPECT_EQ(app.Run(), EXIT_SUCCESS) << "a close, not a failed start";
}

TEST_F(GameApplicationTest, FrameMovesThenRendersAndSkipsWhenNoTimePassed) {
    ASSERT_EQ(app.Create(), kAppOk);
    app.hooks.clear();
    // The clock moves once for two calls. The first frame gets 0.02 seconds; the second finds no
    // time passed, returns false and runs no hooks.
    real += 0.02;
    EXPECT_TRUE(app.frame());
    EXPECT_FLOAT_EQ(app.frameTime(), 0.02f);
    EXPECT_FALSE(app.frame());
    EXPECT_EQ(app.hooks, (Hooks{"FrameMove", "Render"}));
}

TEST_F(GameApplicationTest, OpenMenuStopsTheClockAndTheFrames) {
    ASSERT_EQ(app.Create(), kAppOk);
    // One second passes before the menu opens, five while it is open and one after it closes.
    // Application time reads 1.0 and then 2.0, though the clock has moved by 7.
    real += 1.0;
    app.MsgProc({MessageKind::EnterMenuLoop});
    real += 5.0;
    EXPECT_FALSE(app.frame());
    EXPECT_DOUBLE_EQ(app.appTime(), 1.0);
    app.MsgProc({MessageKind::ExitMenuLoop});
    real += 1.0;
    EXPECT_TRUE(app.frame());
    EXPECT_DOUBLE_EQ(app.appTime(), 2.0);
}

TEST_F(GameApplicationTest, PauseNestsAndAnExtraResumeIsIgnored) {
    ASSERT_EQ(app.Create(), kAppOk);
    // Two pauses need two resumes, so after one the application is still not ready. The surplus
    // resume must not be remembered, or the later Pause(true) would only cancel it out and leave
    // the application ready.
    app.Pause(true);
    app.Pause(true);
    app.Pause(false);
    EXPECT_FALSE(app.ready());
    app.Pause(false);
    app.Pause(false);
    EXPECT_TRUE(app.ready());
    app.Pause(true);
    EXPECT_FALSE(app.ready());
}

TEST_F(GameApplicationTest, MinimisedMakesNoFramesWhileTheClockRuns) {
    ASSERT_EQ(app.Create(), kAppOk);
    app.MsgProc({MessageKind::Minimized});
    // Unlike an open menu, a minimised window leaves application time running. The 3 seconds spent
    // there arrive as a single frame time once the window is restored.
    real += 3.0;
    EXPECT_FALSE(app.frame());
    EXPECT_DOUBLE_EQ(app.appTime(), 3.0);
    app.MsgProc({MessageKind::Restored});
    EXPECT_TRUE(app.frame());
    EXPECT_FLOAT_EQ(app.frameTime(), 3.0f);
}

TEST_F(GameApplicationTest, ResizeResetsTheDeviceInsteadOfTheNextFrame) {
    ASSERT_EQ(app.Create(), kAppOk);
    app.hooks.clear();
    app.MsgProc({MessageKind::Resized});
    // The clock moves before both calls, so the first false comes from the reset and not from a
    // lack of elapsed time. The second call then moves and renders as usual.
    real += 0.1;
    EXPECT_FALSE(app.frame());
    real += 0.1;
    EXPECT_TRUE(app.frame());
    EXPECT_EQ(app.hooks,
              (Hooks{"InvalidateDeviceObjects", "RestoreDeviceObjects", "FrameMove", "Render"}));
}

TEST_F(GameApplicationTest, FailingFrameClosesTheWindowWithoutABox) {
    ASSERT_EQ(app.Create(), kAppOk);
    app.failRender = true;
    real += 0.1;
    EXPECT_FALSE(app.frame());
    // Lets a close that was queued rather than carried out at once take effect before the window
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_FALSE(app.windowVisible());
    EXPECT_EQ(app.hooks.back(), "FinalCleanup");
}

TEST_F(GameApplicationTest, AClosedWindowEndsTheRunWithExitCodeZero) {
    ASSERT_EQ(app.Create(), kAppOk);
    // The close is asked for before Run begins, and Run must still return instead of waiting for a
    // window event.
    app.requestClose();
    EXPECT_EQ(app.Run(), EXIT_SUCCESS);
}

TEST_F(GameApplicationTest, AFailureThatEndsTheRunGivesAFailureExitCode) {
    for (const bool withBox : {true, false}) {
        // Each case gets its own clock and application, since either failure ends the application
        // it happens in.
        double clock = 10.0;
        ProbeApplication failing(clock);
        ASSERT_EQ(failing.Create(), kAppOk);
        if (withBox) {
            failing.failRestore = true;  // the next reset fails: error box, then the end
            failing.MsgProc({MessageKind::Resized});
        } else {
            failing.failRender = true;  // a failing frame ends the program without a box
        }
        // Without elapsed time frame() would be skipped, and the failing Render would not be
        // reached.
        clock += 0.1;
        failing.frame();
        EXPECT_EQ(failing.Run(), EXIT_FAILURE) << "with box " << withBox;
        EXPECT_EQ(failing.boxes.size(), withBox ? 1u : 0u);
    }
}

TEST_F(GameApplicationTest, CloseReleasesDeviceObjectsThenCleansUpOnce) {
    ASSERT_EQ(app.Create(), kAppOk);
    app.hooks.clear();
    app.mainWindow()->close();
    // The second close must find nothing left to release, so each hook stands in the log once.
    app.mainWindow()->close();
    EXPECT_EQ(app.hooks, (Hooks{"InvalidateDeviceObjects", "DeleteDeviceObjects", "deviceReleasing",
                                "FinalCleanup"}));
    EXPECT_FALSE(app.windowVisible());
}

TEST_F(GameApplicationTest, WindowHasTheTitleMenuAndClientSize) {
    ASSERT_EQ(app.Create(), kAppOk);
    QMainWindow* window = app.mainWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Probe"));
    // The requested size is that of the drawing area, so the central widget is measured; the menu
    // bar comes on top of it.
    EXPECT_EQ(window->centralWidget()->size(), QSize(320, 200));
    EXPECT_EQ(window->minimumSize(), QSize(100, 100));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The menu is the game's, as it gave it.
    EXPECT_EQ(menuOutline(*window->menuBar()),
              QStringLiteral("&Mode{Device...=40002;Probe=50001}|&Go=50002"));
    // Triggering an action does what a click would. Entry 1 of the bar is the direct command;
    // entry 0 is the popup, whose own entry 1 is Probe.
    window->menuBar()->actions()[1]->trigger();
    window->menuBar()->actions()[0]->menu()->actions()[1]->trigger();
    EXPECT_TRUE(app.sawCommand(ProbeApplication::kGoCommand));
    EXPECT_TRUE(app.sawCommand(ProbeApplication::kProbeCommand));
}

TEST_F(GameApplicationTest, OpeningAPopupMenuStopsTheClockUntilItCloses) {
    ASSERT_EQ(app.Create(), kAppOk);
    QMenu* popup = app.mainWindow()->menuBar()->actions()[0]->menu();
    real += 1.0;
    // popup() returns while the menu is still open, unlike exec(), so the test can move the clock
    // meanwhile. The 4 seconds before hide() must not count.
    popup->popup(QPoint(0, 0));
    real += 4.0;
    EXPECT_FALSE(app.ready());
    EXPECT_DOUBLE_EQ(app.appTime(), 1.0);
    popup->hide();
    EXPECT_TRUE(app.ready());
    real += 1.0;
    EXPECT_DOUBLE_EQ(app.appTime(), 2.0);
}

TEST_F(GameApplicationTest, KeysBecomeKeyMessagesAndHeldKeys) {
    ASSERT_EQ(app.Create(), kAppOk);
    sendKey(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_TRUE(app.sawKeyDown(0x25));
    EXPECT_TRUE(app.keyboard().isKeyDown(0x25));
    // A tap that no frame has read is kept for the next one, so a frame is made here before the
    // release is checked.
    real += 0.02;
    ASSERT_TRUE(app.frame());  // the press has been read
    // X11 auto-repeat sends a release before each repeated press: the key stays held.
    sendKey(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, true);
    EXPECT_TRUE(app.keyboard().isKeyDown(0x25));
    // The same event without the auto-repeat flag is a real release, and this one counts.
    sendKey(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    EXPECT_FALSE(app.keyboard().isKeyDown(0x25));
    // Keys that arrive at the top-level window, wherever its focus sits, count the same.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(app.mainWindow()->windowHandle(), &space);
    EXPECT_TRUE(app.sawKeyDown(0x20));
}

TEST_F(GameApplicationTest, ATapBetweenFramesReadsAsHeldInTheNextFrameMadeOnly) {
    ASSERT_EQ(app.Create(), kAppOk);
    sendKey(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    sendKey(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    EXPECT_FALSE(app.frame()) << "no time has passed: no frame, and the tap waits";
    real += 0.02;
    EXPECT_TRUE(app.frame());
    real += 0.02;
    EXPECT_TRUE(app.frame());
    // A held key reads as held until the frame after its release.
    app.pressKey(0x25);
    real += 0.02;
    app.frame();
    real += 0.02;
    app.frame();
    app.releaseKey(0x25);
    real += 0.02;
    app.frame();
    // Five frames were made. The tap reads as held in the first and not in the second, the key
    // held across two frames reads as held in both, and the frame after its release reads it as
    // up. The call made with no time passed left no entry.
    EXPECT_EQ(app.leftHeldInFrames, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_TRUE(app.sawKeyDown(0x25));
}

TEST_F(GameApplicationTest, FocusLossReleasesEveryHeldKey) {
    ASSERT_EQ(app.Create(), kAppOk);
    sendKey(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    sendKey(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The message is posted rather than handed to MsgProc, so events are processed before the keys
    // are read. No frame has read these presses, yet they must be gone: losing focus does not keep
    // them for the next frame as a quick tap is kept.
    app.postMessage({MessageKind::FocusLost});
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.keyboard().isKeyDown(0x28));
    EXPECT_FALSE(app.keyboard().isKeyDown(0x27));
}

TEST_F(GameApplicationTest, AltEnterIsTheFullscreenCommandAndNoKeyMessage) {
    ASSERT_EQ(app.Create(), kAppOk);
    // Alt goes down first, as on a real keyboard. Neither its code, 0x12, nor that of Enter, 0x0D,
    // may show up as a key message, or the game would react to the shortcut as well.
    sendKey(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    sendKey(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(app.sawCommand(kCmdToggleFullscreen));
    EXPECT_FALSE(app.sawKeyDown(0x0D));
    EXPECT_FALSE(app.sawKeyDown(0x12));
    EXPECT_TRUE(app.fullscreen());
    EXPECT_FALSE(app.mainWindow()->menuBar()->isVisible());
    // A game that does not ask for the cursor in fullscreen gets none.
    EXPECT_EQ(app.renderWindow()->cursor().shape(), Qt::BlankCursor);
    // The switch rebuilds the device objects before the next frame is drawn.
    app.hooks.clear();
    // Time passes, so the absence of FrameMove and Render in the list below means that this call
    // was spent on the reset.
    real += 0.1;
    app.frame();
    EXPECT_EQ(app.hooks, (Hooks{"InvalidateDeviceObjects", "RestoreDeviceObjects"}));
    // The keypad's Enter is a separate Qt key and carries KeypadModifier besides Alt, so comparing
    // the modifiers with Alt alone would not recognise it.
    sendKey(QEvent::KeyPress, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_FALSE(app.fullscreen());
    EXPECT_TRUE(app.mainWindow()->menuBar()->isVisible());
    EXPECT_EQ(app.renderWindow()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GameApplicationTest, WindowKeepsItsSizeWhenShownAgainAfterAFullscreenRoundTrip) {
    ASSERT_EQ(app.Create(), kAppOk);
    const QRect windowed = app.mainWindow()->geometry();
    sendKey(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    // Makes sure the first switch really changed the geometry; otherwise the comparison after the
    // second one would prove nothing.
    EXPECT_NE(app.mainWindow()->geometry(), windowed);
    sendKey(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    ASSERT_FALSE(app.fullscreen());
    EXPECT_EQ(app.mainWindow()->geometry(), windowed);
    // The user sizes the window, then a device change shows it again.
    app.mainWindow()->setGeometry(30, 40, 500, 400);
    // The place remembered from before the fullscreen trip is out of date by now and must not be
    // put back over the user's own size.
    app.showAgain();
    EXPECT_EQ(app.mainWindow()->geometry(), QRect(30, 40, 500, 400));
}

// Earlier tests closed applications, whose quit request would end the loops of boxes and
// dialogs at once; one round of the main loop clears it.
void clearPendingQuit() {
    // exit, not quit: quit would close every window first.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    // Returns as soon as the zero timer fires. The exit has to be called from inside this loop,
    // since a call made before exec would not end it.
    QCoreApplication::exec();
}

// Answers the "Select Device" dialog, once it is open, with the windowed or fullscreen mode.
void answerDeviceDialog(bool fullscreen) {
    // Allocated on the heap because it outlives this function: it goes on polling while the
    // caller's command waits in the dialog, and it is deleted once it has answered.
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [answer, fullscreen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The dialog is not open yet, so the next tick tries again.
        if (dialog == nullptr) {
            return;
        }
        const char* button = fullscreen ? "control1018" : "control1016";
        dialog->findChild<QRadioButton*>(QString::fromLatin1(button))->setChecked(true);
        dialog->accept();
        // Deleted later rather than at once, because the timer is still in the middle of emitting
        // the signal that runs this function.
        answer->deleteLater();
    });
    answer->start(5);
}

TEST_F(GameApplicationTest, AnotherAdapterChosenInTheDialogRebuildsTheDeviceWithTheClockStopped) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2) << "the test runs on two offscreen screens";
    ASSERT_EQ(app.Create(), kAppOk);
    const QRect windowed = app.mainWindow()->geometry();
    clearPendingQuit();
    app.hooks.clear();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Only the test's clock moves here; application time must be the same before and after the
        // command, which shows that it stood still.
        real += 5.0;  // the dialog stays open a while
        // Index 1 is the second adapter, which the geometry check below expects to be the second
        // screen.
        dialog->findChild<QComboBox*>(QStringLiteral("control1002"))->setCurrentIndex(1);
        dialog->findChild<QRadioButton*>(QStringLiteral("control1018"))->setChecked(true);
        dialog->accept();
    });
    answer.start(5);
    const double before = app.appTime();
    app.MsgProc({MessageKind::Command, kCmdChangeDevice});
    EXPECT_DOUBLE_EQ(app.appTime(), before);
    // Choosing another adapter runs the full cycle, deletion and creation included, whereas a
    // resize or a fullscreen toggle only invalidates and restores.
    EXPECT_EQ(app.hooks, (Hooks{"InvalidateDeviceObjects", "DeleteDeviceObjects", "deviceReleasing",
                                "deviceCreated", "InitDeviceObjects", "RestoreDeviceObjects"}));
    EXPECT_TRUE(app.ready());
    EXPECT_EQ(app.mainWindow()->geometry(), screens[1]->geometry());
    // Leaving fullscreen must bring back the geometry from before the dialog, even though the
    // window was on another screen in between.
    app.MsgProc({MessageKind::Command, kCmdToggleFullscreen});
    EXPECT_EQ(app.mainWindow()->geometry(), windowed);
}

// The two routes between windowed and fullscreen: the command that Alt+Enter gives, and the mode
// buttons of the device dialog.
enum class ModeSwitch { AltEnter, Dialog };

TEST_F(GameApplicationTest, BothWaysBackFromFullscreenRestoreTheWindowedPlaceAndSize) {
    struct Case {
        ModeSwitch into;
        ModeSwitch back;
    };
    // Covers each pairing, so a place remembered on the way in by one route is also checked when
    // the other route brings the window back.
    const Case cases[] = {{ModeSwitch::AltEnter, ModeSwitch::AltEnter},
                          {ModeSwitch::AltEnter, ModeSwitch::Dialog},
                          {ModeSwitch::Dialog, ModeSwitch::AltEnter},
                          {ModeSwitch::Dialog, ModeSwitch::Dialog}};
    clearPendingQuit();
    for (const Case& c : cases) {
        double clock = 10.0;
        ProbeApplication probe(clock);
        ASSERT_EQ(probe.Create(), kAppOk);
        // Differs from the size the window is created with, so going back to the creation size
        // would fail the test.
        const QRect windowed(40, 50, 400, 330);
        probe.mainWindow()->setGeometry(windowed);
        auto switchMode = [&probe](ModeSwitch how, bool toFullscreen) {
            if (how == ModeSwitch::AltEnter) {
                probe.MsgProc({MessageKind::Command, kCmdToggleFullscreen});
            } else {
                // The answer must be waiting before the command is sent, since the command does
                // not return until the dialog closes.
                answerDeviceDialog(toFullscreen);
                probe.MsgProc({MessageKind::Command, kCmdChangeDevice});
            }
        };
        // Names the case in a failure message by enum value: "into by 0, back by 1" is AltEnter
        // followed by Dialog.
        const std::string name =
            "into by " + std::to_string(int(c.into)) + ", back by " + std::to_string(int(c.back));
        switchMode(c.into, true);
        ASSERT_TRUE(probe.fullscreen()) << name;
        EXPECT_EQ(probe.mainWindow()->geometry(), probe.mainWindow()->screen()->geometry()) << name;
        switchMode(c.back, false);
        ASSERT_FALSE(probe.fullscreen()) << name;
        EXPECT_EQ(probe.mainWindow()->geometry(), windowed) << name;
        EXPECT_TRUE(probe.mainWindow()->menuBar()->isVisible()) << name;
    }
}

TEST(FailureBoxes, EachFailureReadsItsMessage) {
    const std::pair<AppResult, const char*> cases[] = {
        {kAppOutOfMemory, "Not enough memory."},
        {kAppNoDirect3D,
         "Could not initialize Direct3D. You may\nwant to check that the latest version "
         "of\nDirectX is correctly installed on your\nsystem.  Also make sure that this "
         "program\nwas compiled with header files that match\nthe installed DirectX DLLs."},
        {kAppNoCompatibleDevices, "Could not find any compatible Direct3D\ndevices."},
        {kAppNoWindowableDevices,
         "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease "
         "change your desktop settings to a\n16- or 32-bit display mode and re-run this\nsample."},
        {kAppNoHardwareDevice, "No hardware-accelerated Direct3D devices\nwere found."},
        {kAppHalNotCompatible,
         "This sample requires functionality that is\nnot available on your Direct3D "
         "hardware\naccelerator."},
        {kAppNoWindowedHal,
         "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app "
         "is running to see a\nlist of available devices and modes."},
        {kAppNoDesktopHal,
         "Your Direct3D hardware accelerator cannot\nrender into a window with the "
         "current\ndesktop display settings.\nPress F2 while the app is running to see a\nlist of "
         "available devices and modes."},
        {kAppNoHalThisMode,
         "This sample requires functionality that is\nnot available on your Direct3D "
         "hardware\naccelerator with the current desktop display\nsettings.\nPress F2 while the "
         "app is running to see a\nlist of available devices and modes."},
        {kAppNonZeroRefCount,
         "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned "
         "up)."},
        {kAppResetFailed, "Could not reset the Direct3D device."},
        {kAppOutOfVideoMemory, "Not enough video memory."},
    };
    for (const auto& [result, text] : cases) {
        // The comparison is exact, so the line breaks count as part of each message. A failure
        // prints the result code in hexadecimal.
        EXPECT_STREQ(failureMessage(result), text) << std::hex << result;
    }
    // Any other code, a missing asset's among them, reads the generic two lines.
    const std::string generic = failureMessage(kAppFail);
    // Two lines have a single line break between them.
    EXPECT_EQ(std::count(generic.begin(), generic.end(), '\n'), 1) << generic;
    EXPECT_EQ(generic, failureMessage(static_cast<AppResult>(0x80070002u)));
}

// An application whose objects never load and whose boxes are the kit's real ones.
class UnloadableApplication : public GameApplication {
public:
    UnloadableApplication() : GameApplication(RenderBackend::Offscreen) {
        windowTitle_ = QStringLiteral("Box probe");
    }

protected:
    // Fails for each device tried, so Create goes through the warning and on to the error.
    // showFailureBox is left alone here, which is what brings up real message boxes.
    AppResult InitDeviceObjects() override { return kAppFail; }
};

TEST(FailureBoxes, FailingObjectsShowTheWarningThenTheErrorCaptionedWithTheTitle) {
    struct Shown {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    std::vector<Shown> shown;
    QTimer answer;
    // Runs inside the event loop of whichever box is open. Each tick notes one box and then closes
    // it, which lets Create carry on to the next.
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Copied before the box is closed, as it may not exist afterwards.
            shown.push_back({box->windowTitle(), box->text(), box->icon()});
            box->done(QMessageBox::Ok);
        }
    });
    answer.start(5);
    // The timer is already running in this short loop, but no box is open yet, so a tick here
    // finds no active widget and records nothing.
    clearPendingQuit();
    UnloadableApplication app;
    EXPECT_TRUE(appFailed(app.Create()));
    const QString message = QString::fromLatin1(failureMessage(kAppFail));
    // An assertion, because the lines below index both entries.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Box probe"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    // Both boxes begin with the same generic message; what follows the blank line depends on
    // whether another device will be tried.
    EXPECT_EQ(shown[0].text,
              message + QStringLiteral("\n\nSwitching to the reference rasterizer,\na software "
                                       "device that implements the entire\nDirect3D feature "
                                       "set, but runs very slowly."));
    EXPECT_EQ(shown[1].title, QStringLiteral("Box probe"));
    EXPECT_EQ(shown[1].icon, QMessageBox::Critical);
    EXPECT_EQ(shown[1].text, message + QStringLiteral("\n\nThis sample will now exit."));
    EXPECT_FALSE(app.windowVisible());
}

}  // namespace

int main(int argc, char** argv) {
    // Built once for the whole process and before the tests, since the applications make widgets.
    // It takes the arguments it knows from argv and leaves the rest to GoogleTest.
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
