#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <memory>
#include <utility>
#include <vector>

#include "platform/app/app_clock.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/frame_rate_meter.h"
#include "platform/app/keyboard_state.h"
#include "platform/app/result_codes.h"
#include "platform/app/termination_signals.h"
#include "platform/app/window_message.h"

class QKeyEvent;
class QMainWindow;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QWindow;
class MainWindow;
class RenderWindow;

// One entry of the window's menu bar: a command, or a popup of commands when `popup` is not
// empty. Choosing a command sends it to MsgProc as a Command message with its id.
struct MenuEntry {
    MenuEntry(QString entryText, int commandId) : text(std::move(entryText)), command(commandId) {}
    MenuEntry(QString entryText, std::vector<MenuEntry> entries)
        : text(std::move(entryText)), popup(std::move(entries)) {}

    QString text;
    int command = 0;
    std::vector<MenuEntry> popup;
};

// Where frames go. Offscreen makes no GL context: the hooks, clock and messages run as usual,
// which lets tests and tools drive an application without a display.
enum class RenderBackend { OpenGL, Offscreen };

// The rendering device the kit runs on: a choice the "Select Device" dialog makes. The
// renderer itself is the one the OpenGL driver picked when the program started.
struct DeviceChoice {
    int screenIndex = 0;
    bool windowed = true;
    QSize fullscreenSize;
};

// Application kit over Qt: creates the hidden window with its menu and rendering surface, the
// OpenGL context ("device"), runs the frame loop on the application clock, carries the device
// through resets and device changes, and reports hook failures in message boxes. A game
// derives from it and supplies the hooks; each returns a result code, negative = failure.
class GameApplication : public QObject {
    Q_OBJECT

public:
    explicit GameApplication(RenderBackend backend = RenderBackend::OpenGL,
                             AppClock::TimeSource realTime = {});
    ~GameApplication() override;
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Start-up: window (hidden) and menu, OneTimeSceneInit, the device with InitDeviceObjects
    // and RestoreDeviceObjects, the clock. A failure has been reported in a box when it returns.
    AppResult Create();
    // Runs the event loop until the window closes; returns the program's exit code:
    // EXIT_SUCCESS after a close, EXIT_FAILURE when a failure ended it. After a failed Create
    // it returns at once.
    int Run();
    // Nested pause: frames stop and the clock stands still while the count is above zero.
    void Pause(bool pause);
    // The kit's own handling of a window message; games override it and call this one last.
    virtual long MsgProc(const WindowMessage& message);
    // Delivers a message on the window's thread; safe to call from any thread.
    void postMessage(WindowMessage message);

    // Makes one frame when the application is active and ready and the display's pace allows
    // one; returns whether one was made.
    bool frame();
    // Shows the last frame again where a menu or dialog covered it, when a copy of it is kept
    // (frames drawn straight into the window are copied only when frames stop).
    void present();
    // A frame as an image; null without an OpenGL device. When frames can be made, a new one is
    // made at once and kept; otherwise the last one kept.
    QImage grabFrame();
    // Asks the window to close, as its close box does. SIGTERM and SIGINT ask the same.
    void requestClose();
    // The one way keys come in, from the keyboard or any other input device: the key is held
    // until its release, and a press counts as held for at least the next frame's reading, so
    // a tap between two frames is not lost. pressKey also delivers the KeyDown message (call
    // it again for each repeat), releaseKey the KeyUp message.
    void pressKey(int virtualKey);
    void releaseKey(int virtualKey);

    double appTime() const { return clock_.now(); }
    // Application clock of the frame being made (or the last one made).
    float frameTime() const { return static_cast<float>(lastFrameTime_); }
    float framesPerSecond() const { return frameRate_.framesPerSecond(); }
    const KeyboardState& keyboard() const { return keyboard_; }
    bool windowVisible() const;
    bool fullscreen() const { return !choice_.windowed; }
    bool active() const { return active_; }
    bool ready() const { return deviceReady_ && pauseCount_ == 0; }
    QMainWindow* mainWindow() const;
    QWindow* renderWindow() const;
    QOpenGLContext* glContext() const { return context_.get(); }
    // Pixel size of the frames drawn, the viewport of RestoreDeviceObjects.
    QSize backBufferSize() const;
    // Overrides the back-buffer size of the offscreen backend.
    void setOffscreenSize(QSize size) { offscreenSize_ = size; }

signals:
    void closed();
    // A frame has been handed to the window system (after its swap).
    void framePresented();

protected:
    // Takes the window's key events wherever the focus sits inside it.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    virtual AppResult OneTimeSceneInit() { return kAppOk; }
    virtual AppResult InitDeviceObjects() { return kAppOk; }
    virtual AppResult RestoreDeviceObjects() { return kAppOk; }
    virtual AppResult FrameMove() { return kAppOk; }
    virtual AppResult Render() { return kAppOk; }
    virtual AppResult InvalidateDeviceObjects() { return kAppOk; }
    virtual AppResult DeleteDeviceObjects() { return kAppOk; }
    virtual AppResult FinalCleanup() { return kAppOk; }
    // Called with the new context current, before InitDeviceObjects, and before the context is
    // released: a game builds and drops its drawing objects over the context here.
    virtual AppResult deviceCreated() { return kAppOk; }
    virtual void deviceReleasing() {}
    // Shows a failure box; tests override it to collect the boxes instead.
    virtual void showFailureBox(AppResult result, FailureBox kind);
    // Shows the main window restored; InitDeviceObjects calls it as its last step.
    void showMainWindowRestored();
    void makeCurrent();

    // Settings a game may change in its constructor, before Create.
    QString windowTitle_ = QStringLiteral("D3D8 Application");
    QIcon windowIcon_;
    QSize creationClientSize_{400, 300};
    // The menu bar, which the game supplies; the kit handles kCmdChangeDevice and
    // kCmdToggleFullscreen itself wherever they stand in it.
    std::vector<MenuEntry> windowMenu_;
    // Fullscreen hides the cursor unless this is set.
    bool showCursorWhenFullscreen_ = false;
    static constexpr int kMinimumTrackSize = 100;

private:
    friend class MainWindow;
    friend class RenderWindow;
    void createWindow();
    void createMenu();
    AppResult createDevice();
    AppResult initialiseDevice();
    void releaseDevice();
    AppResult resetDevice();
    AppResult changeDevice(const DeviceChoice& choice);
    void toggleFullscreen();
    void applyWindowMode();
    void runDeviceDialog();
    AppResult failStart(AppResult result);
    void shutdown();
    void dispatch(const WindowMessage& message);
    void reportAndClose(AppResult result);
    void prepareFrameTarget();
    // Makes the frame itself: reset when due, the hooks, the swap. Returns whether one was made.
    bool makeFrame();
    // Shows the frame made at real time `started`; only frames shown set the pace.
    void swapFrame(double started);
    void copyWindowFrame();
    void keepShownFrame();
    void scheduleFrame(double seconds);
    void keyEvent(const QKeyEvent& event);

    RenderBackend backend_;
    AppClock clock_;
    FrameRateMeter frameRate_;
    KeyboardState keyboard_;
    DeviceChoice choice_;
    QPointer<MainWindow> mainWindow_;
    RenderWindow* renderWindow_ = nullptr;  // owned by its container in the main window
    std::unique_ptr<QOpenGLContext> context_;
    // Frames are drawn straight into the window's back buffer where it has a depth buffer;
    // elsewhere into frameTarget_, which is then copied to the window.
    bool drawsToWindow_ = false;
    // The frame drawn (where frames cannot go to the window) or a copy of the last one shown.
    std::unique_ptr<QOpenGLFramebufferObject> frameTarget_;
    bool frameKept_ = false;  // frameTarget_ holds the frame last shown
    bool grabbing_ = false;   // the frame being made is to be kept
    FramePacer pacer_;
    // Set from the environment (KUBROLA_NO_FRAME_CAP): frames as fast as they can be made.
    bool unpaced_ = false;
    QTimer frameTimer_;
    TerminationSignals terminationSignals_{[this] { requestClose(); }};
    QSize offscreenSize_{640, 480};
    QRect windowedGeometry_;        // the window's place and size before it went fullscreen
    bool shownFullscreen_ = false;  // what the window shows, which choice_ may run ahead of
    double lastFrameTime_ = 0.0;
    int pauseCount_ = 0;
    int exitCode_ = 0;  // EXIT_FAILURE once a failure has ended the program
    bool active_ = true;
    bool deviceExists_ = false;  // deviceCreated has run and deviceReleasing has not
    bool deviceReady_ = false;
    bool needsReset_ = false;
    bool shutDown_ = false;
    bool objectsInitialised_ = false;
};
