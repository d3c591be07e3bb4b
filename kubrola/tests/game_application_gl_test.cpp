/*
 * Runs GameApplication on a real OpenGL context and checks what comes out of it: pixels of a
 * grabbed frame, frames made in a second, the size after a reset and the text of the device
 * dialog. ClearingApplication counts its frames and resets as the application calls its hooks. The
 * tests pump the Qt event loop until those counters move, so a wait comes before the checks that
 * depend on drawing.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <string>
#include <vector>

#include "platform/app/game_application.h"

namespace {

// Clears every frame to one colour with plain GL calls, noting what the window looked like
// while the device objects were made.
class ClearingApplication : public GameApplication {
public:
    ClearingApplication() {
        windowTitle_ = QStringLiteral("GL probe");
        creationClientSize_ = QSize(200, 150);
    }

    // Starts as true, so the first test also fails if InitDeviceObjects is not called at all.
    bool visibleDuringInit = true;
    QSize restoredSize;
    int restores = 0;
    int frames = 0;
    std::vector<std::string> hooks;

protected:
    AppResult InitDeviceObjects() override {
        hooks.emplace_back("InitDeviceObjects");
        // Has to be read before the next call, which shows the window.
        visibleDuringInit = windowVisible();
        showMainWindowRestored();
        return kAppOk;
    }
    AppResult InvalidateDeviceObjects() override {
        hooks.emplace_back("InvalidateDeviceObjects");
        return kAppOk;
    }
    AppResult DeleteDeviceObjects() override {
        hooks.emplace_back("DeleteDeviceObjects");
        return kAppOk;
    }
    AppResult RestoreDeviceObjects() override {
        hooks.emplace_back("RestoreDeviceObjects");
        ++restores;
        // Keeps the size the device was restored to, which the resizing test compares with the
        // current one.
        restoredSize = backBufferSize();
        return kAppOk;
    }
    AppResult Render() override {
        QOpenGLFunctions* gl = glContext()->functions();
        gl->glViewport(0, 0, backBufferSize().width(), backBufferSize().height());
        // Green 0.5 is 127.5 on a scale of 255, so a pixel reads as 127 or 128; the tests allow 4
        // either way.
        gl->glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++frames;
        return kAppOk;
    }
};

// Runs the event loop until `done` holds or five seconds have passed.
template <typename Done>
bool spinUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asks once more instead of returning false, since the condition may have come true in the
    // last round before the deadline.
    return done();
}

TEST(GameApplicationGl, TheWindowShowsOnlyOnceTheDeviceIsUpAndFramesReachIt) {
    ClearingApplication app;
    ASSERT_EQ(app.Create(), kAppOk);
    EXPECT_FALSE(app.visibleDuringInit);
    ASSERT_NE(app.glContext(), nullptr);
    EXPECT_GE(app.glContext()->format().depthBufferSize(), 16);
    // Counting frames is not enough here: isExposed tells that the window system is really showing
    // the window.
    ASSERT_TRUE(spinUntil([&] { return app.frames > 3 && app.renderWindow()->isExposed(); }));
    // The frame as drawn; the screen itself may be covered by other tests' windows.
    const QImage shot = app.grabFrame();
    ASSERT_FALSE(shot.isNull());
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_NEAR(centre.red(), 0, 4);
    EXPECT_NEAR(centre.green(), 128, 4);
    EXPECT_NEAR(centre.blue(), 255, 4);
}

TEST(GameApplicationGl, FramesComeNoFasterThanTheScreenRefreshes) {
    ClearingApplication app;
    ASSERT_EQ(app.Create(), kAppOk);
    ASSERT_TRUE(spinUntil([&] { return app.frames > 0; }));
    QElapsedTimer running;
    running.start();
    // Counts from here, so frames made while the window came up do not use up the allowance.
    const int first = app.frames;
    while (running.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double seconds = static_cast<double>(running.elapsed()) / 1000.0;
    const double refresh = app.renderWindow()->screen()->refreshRate();
    // A refresh rate below 20 is not believed and counts as 60. At 75 Hz over 1.0 second the limit
    // is 75 frames, plus the probe frames that run free and 2 to spare.
    const double rate = refresh >= 20.0 ? refresh : 60.0;
    // Frames that clear a small window are far quicker than that when nothing holds them.
    EXPECT_LE(app.frames - first, rate * seconds + FramePacer::kProbeFrames + 2);
}

TEST(GameApplicationGl, WhileFramesStopTheLastOneShownIsKept) {
    ClearingApplication app;
    ASSERT_EQ(app.Create(), kAppOk);
    ASSERT_TRUE(spinUntil([&] { return app.frames > 3 && app.renderWindow()->isExposed(); }));
    app.Pause(true);
    // Taken after the pause, so an equal count after grabFrame shows that the image was read back
    // without drawing a new frame.
    const int frames = app.frames;
    const QImage kept = app.grabFrame();
    EXPECT_EQ(app.frames, frames);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.size(), app.backBufferSize());
    const QColor centre = kept.pixelColor(kept.width() / 2, kept.height() / 2);
    EXPECT_NEAR(centre.green(), 128, 4);
    EXPECT_NEAR(centre.blue(), 255, 4);
    app.present();  // shows it again over what covered the window
    app.Pause(false);
    EXPECT_TRUE(spinUntil([&] { return app.frames > frames; }));
}

TEST(GameApplicationGl, ResizingResetsTheDeviceToTheNewSize) {
    ClearingApplication app;
    ASSERT_EQ(app.Create(), kAppOk);
    ASSERT_TRUE(spinUntil([&] { return app.frames > 1; }));
    // Creation has already restored the device once, so the wait below must look for a count above
    // this one.
    const int restores = app.restores;
    app.mainWindow()->resize(320, 260);
    ASSERT_TRUE(spinUntil([&] { return app.restores > restores && app.frames > 0; }));
    // A resize may bring more than one reset; this waits until the last one matches the back
    // buffer.
    ASSERT_TRUE(spinUntil([&] { return app.restoredSize == app.backBufferSize(); }));
    EXPECT_EQ(app.restoredSize.width(), 320);
}

// The OpenGL driver picks its renderer once per process, so the dialog names the one in use
// and says so, instead of offering a switch that would change nothing.
TEST(GameApplicationGl, TheDeviceDialogNamesTheRendererInUseWithTheClockStopped) {
    ClearingApplication app;
    ASSERT_EQ(app.Create(), kAppOk);
    ASSERT_TRUE(spinUntil([&] { return app.frames > 1; }));
    const auto* rendererName = app.glContext()->functions()->glGetString(GL_RENDERER);
    ASSERT_NE(rendererName, nullptr);
    const QString renderer = QString::fromLatin1(reinterpret_cast<const char*>(rendererName));
    // Saved to show afterwards that the dialog left the driver's environment variable alone.
    const QByteArray softwareSwitch = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    QOpenGLContext* context = app.glContext();
    app.hooks.clear();
    QString caption;
    QStringList devices;
    QString note;
    QElapsedTimer open;
    QTimer answer;
    // The command below does not return while the dialog is open, so the answer has to come from a
    // timer that fires inside the dialog's own event loop.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // A QElapsedTimer is invalid until started, so this starts it on the first tick that sees
        // the dialog and leaves it running on later ones.
        if (!open.isValid()) {
            open.start();
        }
        if (open.elapsed() < 150) {
            return;  // the dialog stays open a while, with the clock stopped
        }
        // The texts are copied out before accept, while the dialog and its children surely exist.
        caption = dialog->windowTitle();
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("control1000"));
        for (int i = 0; i < list->count(); ++i) {
            devices << list->itemText(i);
        }
        note = dialog->findChild<QLabel*>(QStringLiteral("rendererNote"))->text();
        dialog->accept();
    });
    answer.start(5);
    QElapsedTimer real;
    real.start();
    const double before = app.appTime();
    // Returns only after the callback has accepted the dialog, so caption, devices and note are
    // filled in below.
    app.MsgProc({MessageKind::Command, kCmdChangeDevice});
    const double appSeconds = app.appTime() - before;
    // The dialog was open for at least 0.15 seconds, so application time must trail real time by
    // more than 0.1. If 0.2 real seconds pass, it may advance by less than 0.1.
    EXPECT_LT(appSeconds, real.elapsed() / 1000.0 - 0.1);
    EXPECT_EQ(caption, QStringLiteral("Select Device"));
    // An assertion, not an expectation, because the next line reads devices[0].
    ASSERT_EQ(devices.size(), 1);
    EXPECT_TRUE(devices[0].endsWith(renderer)) << devices[0].toStdString();
    EXPECT_EQ(note, QStringLiteral("The renderer is chosen when the game starts."));
    // The same device goes on: nothing rebuilt, and the driver is not told otherwise.
    EXPECT_TRUE(app.hooks.empty());
    EXPECT_EQ(app.glContext(), context);
    EXPECT_EQ(qgetenv("LIBGL_ALWAYS_SOFTWARE"), softwareSwitch);
    EXPECT_TRUE(app.ready());
    // Two more frames show that drawing goes on after the dialog has closed.
    const int frames = app.frames;
    EXPECT_TRUE(spinUntil([&] { return app.frames > frames + 1; }));
}

}  // namespace

int main(int argc, char** argv) {
    // Widgets need a QApplication, so one is built before any test runs and serves them all.
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
