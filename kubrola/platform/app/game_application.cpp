/*
 * Drives the game's main window, its OpenGL device and its frame loop. Create() builds window and
 * device and starts frameTimer_, whose timeouts run frame(): it asks the pacer whether to wait,
 * lets makeFrame() reset the device or draw, and sets the next interval. Window and key events
 * become messages that go through dispatch() to MsgProc(), which sets flags such as needsReset_
 * and active_ for the next frame to act on. Frames are drawn straight into the window where its
 * surface allows it, otherwise into frameTarget_, which also holds the picture kept for pauses and
 * grabs. Create() has to come before Run(); shutdown() does its work once.
 */
#include "platform/app/game_application.h"

#include <cstdlib>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QScreen>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>

#include "platform/app/app_windows.h"
#include "platform/app/device_dialog.h"
#include "platform/app/qt_key_mapping.h"
#include "vocabulary/virtual_key_codes.h"

namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;
constexpr int kDepthBits = 24;
// A window surface with less depth than this is not drawn into directly.
constexpr int kLeastDepthBits = 16;
// While no frames can be made the loop only polls, instead of spinning.
constexpr double kIdlePollSeconds = 0.015;
// A non-zero whole number in this environment variable turns pacing off; unset or not a number, it
// reads as 0 and pacing stays on.
constexpr char kNoFrameCapVariable[] = "KUBROLA_NO_FRAME_CAP";

// Seconds since this call, so 1,500,000,000 ns read as 1.5. The timer is held by a shared pointer
// because the returned function can be copied, and copies must go on reading the same timer.
AppClock::TimeSource steadyClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return static_cast<double>(timer->nsecsElapsed()) * 1e-9; };
}

// Unpaced, swaps do not wait for the display either.
QSurfaceFormat deviceFormat(bool unpaced) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(kGlMajor, kGlMinor);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(kDepthBits);
    format.setStencilBufferSize(0);
    format.setSwapInterval(unpaced ? 0 : 1);
    return format;
}

}  // namespace

GameApplication::GameApplication(RenderBackend backend, AppClock::TimeSource realTime)
    : backend_(backend), clock_(realTime ? std::move(realTime) : steadyClock()) {
    // Read before any device exists, since both the surface format's swap interval and the pacer
    // depend on it.
    unpaced_ = qEnvironmentVariableIntValue(kNoFrameCapVariable) != 0;
    frameTimer_.setTimerType(Qt::PreciseTimer);
    // An interval of 0 fires as soon as the event loop has no other events waiting. The timer
    // itself is started at the end of Create().
    frameTimer_.setInterval(0);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { frame(); });
    // Any state other than active counts as lost focus. Changes before the window is shown or
    // after shutdown send no message.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (!shutDown_ && mainWindow_ && mainWindow_->isVisible()) {
                    dispatch({state == Qt::ApplicationActive ? MessageKind::FocusGained
                                                             : MessageKind::FocusLost});
                }
            });
}

GameApplication::~GameApplication() {
    // Still set when shutdown() has not run, or when the event loop ended before carrying out its
    // deleteLater().
    if (mainWindow_) {
        delete mainWindow_.data();
    }
}

// Sets up window, scene, device and device objects in that order, with one retry for the device
// part. On kAppOk the frame timer is running; on a failure the program has already been shut down,
// so the caller has nothing to release.
AppResult GameApplication::Create() {
    if (QGuiApplication::screens().isEmpty()) {
        return failStart(kAppNoCompatibleDevices);
    }
    createWindow();
    AppResult result = OneTimeSceneInit();
    if (appFailed(result)) {
        return failStart(result);
    }
    result = createDevice();
    if (!appFailed(result)) {
        result = initialiseDevice();
    }
    if (appFailed(result)) {
        // The device or its objects failed: warn, then try once more from scratch.
        releaseDevice();
        // The box runs its own event loop, in which a close message can be handled; hence the
        // check of shutDown_ before a new device is made.
        showFailureBox(result, FailureBox::Warning);
        if (shutDown_) {
            return kAppFail;  // closed while the box was open
        }
        result = createDevice();
        if (!appFailed(result)) {
            result = initialiseDevice();
        }
    }
    if (appFailed(result)) {
        releaseDevice();
        return failStart(result);
    }
    // Reset after loading, so that the time spent on it does not count as game time in the first
    // frame.
    clock_.reset();
    lastFrameTime_ = 0.0;
    frameRate_.reset(clock_.realNow());
    frameTimer_.start();
    return kAppOk;
}

// The exit code has to be set before shutdown(), which hands it to QCoreApplication::exit().
AppResult GameApplication::failStart(AppResult result) {
    showFailureBox(result, FailureBox::Error);
    exitCode_ = EXIT_FAILURE;
    shutdown();
    return result;
}

int GameApplication::Run() {
    // An exit() called before exec() has no effect on it, so after a failed Create() the event
    // loop would start and run on without a window.
    if (shutDown_) {
        return exitCode_;
    }
    const int code = QCoreApplication::exec();
    // Something other than shutdown() may have ended the loop, such as Qt quitting by itself; then
    // the loop's own code counts.
    return shutDown_ ? exitCode_ : code;
}

void GameApplication::createWindow() {
    mainWindow_ = new MainWindow(*this);
    // Caption, system menu (with its close box), sizing border and minimise box; no maximise.
    mainWindow_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
    mainWindow_->setWindowTitle(windowTitle_);
    mainWindow_->setWindowIcon(windowIcon_);
    mainWindow_->setMinimumSize(kMinimumTrackSize, kMinimumTrackSize);
    mainWindow_->setObjectName(QStringLiteral("D3D Window"));

    // Installed on the application, the filter sees key events on their way to the native windows,
    // before widgets get them.
    qApp->installEventFilter(this);
    createMenu();

    renderWindow_ = new RenderWindow(*this);
    renderWindow_->setFormat(deviceFormat(unpaced_));
    // The container takes ownership of renderWindow_, which is therefore destroyed along with the
    // main window; the member is a plain reference to it.
    QWidget* container = QWidget::createWindowContainer(renderWindow_, mainWindow_);
    container->setFocusPolicy(Qt::StrongFocus);
    container->setMinimumSize(1, 1);
    mainWindow_->setCentralWidget(container);
    mainWindow_->setFocusProxy(container);
    // The menu bar's height is added so that the drawing area gets the full creation size: 800 x
    // 600 with a menu bar 22 high asks for a window of 800 x 622.
    mainWindow_->resize(creationClientSize_.width(),
                        creationClientSize_.height() + mainWindow_->menuBar()->sizeHint().height());
    if (backend_ == RenderBackend::OpenGL) {
        mainWindow_->winId();  // native windows now, so the context can be made current
        renderWindow_->create();
    }
}

void GameApplication::createMenu() {
    QMenuBar* bar = mainWindow_->menuBar();
    bar->setObjectName(QStringLiteral("menu%1").arg(kMenuResource));
    auto addCommand = [this](QWidget* menu, const MenuEntry& entry) {
        auto* action = new QAction(entry.text, menu);
        action->setData(entry.command);
        // The command id is copied into the lambda, because the action outlives the reference to
        // the entry.
        connect(action, &QAction::triggered, this, [this, id = entry.command] {
            dispatch({MessageKind::Command, id});
        });
        menu->addAction(action);
    };
    for (const MenuEntry& entry : windowMenu_) {
        // An entry without a popup becomes a command on the bar itself and does not stop the
        // clock.
        if (entry.popup.empty()) {
            addCommand(bar, entry);
            continue;
        }
        QMenu* popup = bar->addMenu(entry.text);
        for (const MenuEntry& command : entry.popup) {
            addCommand(popup, command);
        }
        // An open menu stands for the menu loop: the clock stops until it closes.
        connect(popup, &QMenu::aboutToShow, this,
                [this] { dispatch({MessageKind::EnterMenuLoop}); });
        // Has to match each EnterMenuLoop, or pauseCount_ would stay above 0 and the clock would
        // stand still after the menu closes.
        connect(popup, &QMenu::aboutToHide, this,
                [this] { dispatch({MessageKind::ExitMenuLoop}); });
    }
}

AppResult GameApplication::createDevice() {
    // This backend has no context. The methods that touch OpenGL test context_ and do nothing
    // here.
    if (backend_ == RenderBackend::Offscreen) {
        deviceExists_ = true;
        return deviceCreated();
    }
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(deviceFormat(unpaced_));
    if (!context_->create()) {
        context_.reset();
        return kAppNoCompatibleDevices;
    }
    const QSurfaceFormat got = context_->format();
    // A driver may create a context of a lower version than asked for, so the result is checked.
    // The version is compared as one number: 3.1 gives 31 and is refused, 3.3 gives 33 and 4.0
    // gives 40, which both pass.
    if (got.majorVersion() * 10 + got.minorVersion() < kGlMajor * 10 + kGlMinor) {
        context_.reset();
        return kAppHalNotCompatible;
    }
    if (!context_->makeCurrent(renderWindow_)) {
        context_.reset();
        return kAppFail;
    }
    // Set before deviceCreated(), so that releaseDevice() calls deviceReleasing() even when that
    // step fails halfway.
    deviceExists_ = true;
    return deviceCreated();
}

// Needs a device from createDevice(). The frame target is bound before the game's objects are
// made, and deviceReady_ is set only if both object steps succeed.
AppResult GameApplication::initialiseDevice() {
    makeCurrent();
    prepareFrameTarget();
    // Set before the objects are made: after a failure in either step, releaseDevice() still runs
    // both clean-up calls, which must therefore cope with objects that were only partly made.
    objectsInitialised_ = true;
    AppResult result = InitDeviceObjects();
    if (!appFailed(result)) {
        result = RestoreDeviceObjects();
    }
    deviceReady_ = !appFailed(result);
    // The frame target has just been made for the present size, so an earlier request for a reset
    // is settled.
    needsReset_ = false;
    return result;
}

// Undoes createDevice() and initialiseDevice() in reverse. The flags record how far those got and
// are cleared on the way, so a call after a partial start, or a second call, skips what is not
// there.
void GameApplication::releaseDevice() {
    makeCurrent();
    if (objectsInitialised_) {
        InvalidateDeviceObjects();
        DeleteDeviceObjects();
        objectsInitialised_ = false;
    }
    if (deviceExists_) {
        deviceReleasing();
        deviceExists_ = false;
    }
    // Has to go before the context, which must still be current for the framebuffer to be deleted
    // in it.
    frameTarget_.reset();
    if (context_) {
        context_->doneCurrent();
        context_.reset();
    }
    deviceReady_ = false;
}

// Keeps the context and the objects from InitDeviceObjects(); only what depends on the back
// buffer's size is dropped and restored. Any failure is reported as kAppResetFailed, whatever its
// own code was.
AppResult GameApplication::resetDevice() {
    makeCurrent();
    InvalidateDeviceObjects();
    prepareFrameTarget();
    const AppResult result = RestoreDeviceObjects();
    deviceReady_ = !appFailed(result);
    return appFailed(result) ? kAppResetFailed : kAppOk;
}

AppResult GameApplication::changeDevice(const DeviceChoice& choice) {
    releaseDevice();
    // Replaced after the release, so that the release steps still run under the old choice.
    choice_ = choice;
    AppResult result = createDevice();
    if (!appFailed(result)) {
        result = initialiseDevice();
    }
    return appFailed(result) ? kAppResetFailed : kAppOk;
}

// Does nothing without a context or window, so callers need not ask which backend is in use.
void GameApplication::makeCurrent() {
    if (context_ && renderWindow_) {
        context_->makeCurrent(renderWindow_);
    }
}

QMainWindow* GameApplication::mainWindow() const {
    return mainWindow_.data();
}
QWindow* GameApplication::renderWindow() const {
    return renderWindow_;
}

bool GameApplication::windowVisible() const {
    return mainWindow_ && mainWindow_->isVisible();
}

QSize GameApplication::backBufferSize() const {
    if (backend_ == RenderBackend::Offscreen || !renderWindow_) {
        return offscreenSize_;
    }
    // Qt gives window sizes in device-independent units, while OpenGL needs pixels: 800 x 600 at a
    // ratio of 2 gives 1600 x 1200. An empty size, which no framebuffer could have, falls back to
    // the creation size.
    const QSize size = renderWindow_->size() * renderWindow_->devicePixelRatio();
    return size.isEmpty() ? creationClientSize_ : size;
}

void GameApplication::showMainWindowRestored() {
    if (!mainWindow_) {
        return;
    }
    applyWindowMode();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void GameApplication::applyWindowMode() {
    if (renderWindow_) {
        // The arrow stays in a window; in fullscreen only where the game asks for it.
        const bool arrow = choice_.windowed || showCursorWhenFullscreen_;
        renderWindow_->setCursor(arrow ? Qt::ArrowCursor : Qt::BlankCursor);
    }
    if (choice_.windowed) {
        mainWindow_->menuBar()->show();
        mainWindow_->showNormal();
        // Back from fullscreen only: a later showing keeps what the user has made of it since.
        if (shownFullscreen_ && windowedGeometry_.isValid()) {
            mainWindow_->setGeometry(windowedGeometry_);
        }
        shownFullscreen_ = false;
        return;
    }
    // Every way into fullscreen (Alt+Enter, the device dialog with or without a new device)
    // passes here, so this is where the window's own place and size are kept.
    if (!shownFullscreen_ && mainWindow_->isVisible()) {
        // Kept only on the way in from a visible window; a second call while fullscreen would
        // otherwise store the screen's geometry as the window's own.
        windowedGeometry_ = mainWindow_->geometry();
    }
    shownFullscreen_ = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (choice_.screenIndex >= 0 && choice_.screenIndex < screens.size()) {
        mainWindow_->setScreen(screens[choice_.screenIndex]);
    }
    // Fullscreen has no menu bar.
    mainWindow_->menuBar()->hide();
    mainWindow_->showFullScreen();
    // Without a window manager the request alone changes nothing; cover the screen directly.
    mainWindow_->setGeometry(mainWindow_->screen()->geometry());
}

void GameApplication::toggleFullscreen() {
    // Flipped first, because applyWindowMode() reads it. The reset waits for the next makeFrame(),
    // which then adapts the frame target to the new size.
    choice_.windowed = !choice_.windowed;
    applyWindowMode();
    needsReset_ = true;
}

// Pauses nest: with a menu open inside another pause, the count goes 1, 2, 1, 0, and the game runs
// again at 0. A Pause(false) without a matching Pause(true) returns before it reaches the clock.
void GameApplication::Pause(bool pause) {
    if (pause) {
        ++pauseCount_;
    } else if (pauseCount_ > 0) {
        --pauseCount_;
    } else {
        return;
    }
    clock_.stop(pause);
    if (pause && pauseCount_ == 1) {
        keepShownFrame();  // no frames come until the pause ends
    }
}

// The common way in for window, menu and key messages. Once shutdown has begun they are dropped,
// so MsgProc() does not run on a released device.
void GameApplication::dispatch(const WindowMessage& message) {
    if (shutDown_) {
        return;
    }
    if (message.kind == MessageKind::FocusLost) {
        keyboard_.releaseAll();  // the releases will go to another window
    }
    MsgProc(message);
}

// Handled on a later turn of the event loop, with its own copy of the message, and dropped if this
// object is destroyed before then.
void GameApplication::postMessage(WindowMessage message) {
    QMetaObject::invokeMethod(
        this, [this, message] { dispatch(message); }, Qt::QueuedConnection);
}

long GameApplication::MsgProc(const WindowMessage& message) {
    switch (message.kind) {
        case MessageKind::Command:
            // The device dialog may open without a ready device, but the fullscreen switch needs
            // one, as it asks for a reset.
            if (message.param == kCmdChangeDevice) {
                runDeviceDialog();
            } else if (message.param == kCmdToggleFullscreen && deviceReady_) {
                toggleFullscreen();
            }
            break;
        case MessageKind::EnterMenuLoop:
            Pause(true);
            break;
        case MessageKind::ExitMenuLoop:
            Pause(false);
            break;
        case MessageKind::Minimized:
            active_ = false;
            break;
        case MessageKind::Restored:
            active_ = true;
            break;
        case MessageKind::Resized:
            // Only a request: several resizes between two frames cost one reset. Before the device
            // is ready none is needed, since initialiseDevice() uses the size it finds.
            needsReset_ = deviceReady_;
            break;
        case MessageKind::Close:
            shutdown();
            break;
        default:
            break;
    }
    return 0;
}

// One timer turn. Returns true only if a frame was made; in every case it sets the interval to the
// next turn.
bool GameApplication::frame() {
    if (shutDown_ || !active_ || !ready() ||
        (backend_ == RenderBackend::OpenGL && !renderWindow_->isExposed())) {
        scheduleFrame(kIdlePollSeconds);
        return false;
    }
    // The timer may fire before the frame is due, so the pacer is asked again here; the wait after
    // a frame is worked out anew from the time it ended.
    const double wait = pacer_.waitBefore(clock_.realNow());
    if (wait > 0.0) {
        scheduleFrame(wait);
        return false;
    }
    const bool made = makeFrame();
    scheduleFrame(pacer_.waitBefore(clock_.realNow()));
    return made;
}

bool GameApplication::makeFrame() {
    makeCurrent();
    // A reset takes up the whole turn. The flag is cleared first, so a failed reset is not tried
    // again while the queued close is on its way.
    if (needsReset_) {
        needsReset_ = false;
        const AppResult reset = resetDevice();
        if (appFailed(reset)) {
            reportAndClose(reset);
        }
        return false;
    }
    const double t = clock_.now();
    // If the clock has not moved since the last frame, as in a pause, there is nothing to advance.
    // The exact comparison is meant: any step, however small, makes a frame.
    if (t - lastFrameTime_ == 0.0) {
        return false;
    }
    lastFrameTime_ = t;
    // Taken before the game's work, so that the pacer measures from start to start and the length
    // of a frame does not add to the period.
    const double started = clock_.realNow();
    if (drawsToWindow_) {
        QOpenGLFramebufferObject::bindDefault();
    } else if (frameTarget_) {
        frameTarget_->bind();
    }
    // Render() is skipped when FrameMove() fails.
    if (appFailed(FrameMove()) || appFailed(Render())) {
        // A failing frame ends the program without a box, but not as a success.
        exitCode_ = EXIT_FAILURE;
        requestClose();
        return false;
    }
    keyboard_.frameRead();
    frameRate_.countFrame(clock_.realNow());
    // Tells whether frameTarget_ holds this frame: it was drawn there, or swapFrame() is about to
    // copy it for a grab. Otherwise the picture exists only in the window's buffers.
    frameKept_ = !drawsToWindow_ || grabbing_;
    swapFrame(started);
    return true;
}

void GameApplication::scheduleFrame(double seconds) {
    // Cut to whole milliseconds: 0.0167 s becomes 16 ms. The 0.0007 s left on waking is below the
    // pacer's kEarlySeconds, so the frame may start.
    frameTimer_.setInterval(static_cast<int>(seconds * 1000.0));
}

// Decides, for each new or reset device, where frames are drawn, and starts the pacer afresh
// because the window may now be on another screen. Offscreen there is nothing to prepare.
void GameApplication::prepareFrameTarget() {
    if (!context_) {
        return;
    }
    const QSurfaceFormat format = context_->format();
    // Drawing directly needs enough depth bits and a back buffer; on a single-buffered surface a
    // half-drawn frame could be seen.
    drawsToWindow_ = format.depthBufferSize() >= kLeastDepthBits &&
                     format.swapBehavior() != QSurfaceFormat::SingleBuffer;
    frameKept_ = false;
    const QScreen* screen = renderWindow_ ? renderWindow_->screen() : nullptr;
    // Without a screen the rate is 0, which the pacer takes as unknown and replaces with its
    // default.
    pacer_.start(screen ? screen->refreshRate() : 0.0, unpaced_);
    if (drawsToWindow_) {
        frameTarget_.reset();  // made again when a frame has to be kept
        QOpenGLFramebufferObject::bindDefault();
        return;
    }
    const QSize size = backBufferSize();
    if (!frameTarget_ || frameTarget_->size() != size) {
        frameTarget_.reset();
        frameTarget_ =
            std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
    }
    frameTarget_->bind();
}

// Copies what the window's back buffer holds into frameTarget_.
void GameApplication::copyWindowFrame() {
    const QSize size = backBufferSize();
    if (!frameTarget_ || frameTarget_->size() != size) {
        // Made without a depth buffer, unlike the target frames are drawn into, because the copy
        // below takes only colour.
        frameTarget_ = std::make_unique<QOpenGLFramebufferObject>(size);
    }
    const QRect area(QPoint(0, 0), size);
    // The null source stands for the window's own framebuffer.
    QOpenGLFramebufferObject::blitFramebuffer(frameTarget_.get(), area, nullptr, area);
}

// Called when a pause begins, so that present() has a picture to show again while no frames are
// made. Skipped if frameTarget_ already holds the frame.
void GameApplication::keepShownFrame() {
    if (!context_ || !drawsToWindow_ || !deviceReady_ || frameKept_) {
        return;
    }
    makeCurrent();
    // After a swap the software renderer's back buffer still holds the frame shown; drivers
    // that rotate buffers hold one a frame or two older, which serves as well while frames stop.
    copyWindowFrame();
    frameKept_ = true;
}

// Tries to make a new frame at once, without asking the pacer, and falls back on the kept one when
// the clock stands still. The image is null without a context or a kept frame, which includes the
// case where the turn went to a reset of a device that draws to the window.
QImage GameApplication::grabFrame() {
    if (!context_) {
        return {};
    }
    if (active_ && ready() && renderWindow_->isExposed()) {
        // Makes swapFrame() copy the frame before it is swapped away.
        grabbing_ = true;
        makeFrame();
        grabbing_ = false;
    }
    if (!frameTarget_ || !frameKept_) {
        return {};
    }
    makeCurrent();
    return frameTarget_->toImage();
}

void GameApplication::swapFrame(double started) {
    if (!context_ || !renderWindow_ || !renderWindow_->isExposed()) {
        return;
    }
    makeCurrent();
    if (!drawsToWindow_ && frameTarget_) {
        const QRect area(QPoint(0, 0), frameTarget_->size());
        // The null target is the window: the finished frame is copied from frameTarget_ into its
        // back buffer.
        QOpenGLFramebufferObject::blitFramebuffer(nullptr, area, frameTarget_.get(), area);
    } else if (grabbing_) {
        // Has to come before the swap, after which the back buffer need not hold this frame any
        // more.
        copyWindowFrame();
    }
    context_->swapBuffers(renderWindow_);
    // Told after the swap, with the frame's start time; from the gaps between starts the pacer
    // finds out whether swaps wait for the display.
    pacer_.framePresented(started);
    emit framePresented();
}

// Shows the kept frame again without running FrameMove() or Render(). The pacer and the frame rate
// are left alone, since this is not a new frame.
void GameApplication::present() {
    if (!context_ || !frameTarget_ || !frameKept_ || !renderWindow_ ||
        !renderWindow_->isExposed()) {
        return;
    }
    makeCurrent();
    const QRect area(QPoint(0, 0), frameTarget_->size());
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, area, frameTarget_.get(), area);
    context_->swapBuffers(renderWindow_);
}

bool GameApplication::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || shutDown_ || !mainWindow_) {
        return false;
    }
    // Key events reach a native window first; the widgets they are passed on to are skipped.
    const bool ours = watched == renderWindow_ || watched == mainWindow_->windowHandle();
    // Open menus and dialogs keep their keys.
    if (!ours || QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
        return false;
    }
    // Returning true afterwards ends the event here, so the widgets do not handle the key a second
    // time.
    keyEvent(static_cast<const QKeyEvent&>(*event));
    return true;
}

// Sorts a key event into a release, the fullscreen command, a system key or a plain key.
// Auto-repeated presses of plain keys do pass on, so a held key sends KeyDown repeatedly.
void GameApplication::keyEvent(const QKeyEvent& event) {
    const int vk = virtualKeyFromEvent(event);
    if (event.type() == QEvent::KeyRelease) {
        // X11 reports auto-repeat as release/press pairs; the key is still held.
        if (!event.isAutoRepeat()) {
            releaseKey(vk);
        }
        return;
    }
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    if (alt && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)) {
        // The accelerator turns the key into its command instead of a key message.
        if (!event.isAutoRepeat()) {
            dispatch({MessageKind::Command, kCmdToggleFullscreen});
        }
        return;
    }
    if (vk == kVkAlt || alt) {
        // Alt and keys pressed with it are system keys; the game's key handler never sees them.
        keyboard_.press(vk);
        return;
    }
    pressKey(vk);
}

void GameApplication::pressKey(int virtualKey) {
    keyboard_.press(virtualKey);
    // Key code 0 is still passed to keyboard_, but sends no message.
    if (virtualKey != 0) {
        dispatch({MessageKind::KeyDown, virtualKey});
    }
}

void GameApplication::releaseKey(int virtualKey) {
    keyboard_.release(virtualKey);
    if (virtualKey != 0) {
        dispatch({MessageKind::KeyUp, virtualKey});
    }
}

void GameApplication::reportAndClose(AppResult result) {
    showFailureBox(result, FailureBox::Error);
    exitCode_ = EXIT_FAILURE;
    // The close is queued, so the frame or dialog code that called this returns before the device
    // is released beneath it.
    requestClose();
}

void GameApplication::requestClose() {
    if (!shutDown_) {
        QMetaObject::invokeMethod(
            this, [this] { dispatch({MessageKind::Close}); }, Qt::QueuedConnection);
    }
}

// Holds a pause from before the dialog until the choice has been applied; every way out after that
// point has to end it.
void GameApplication::runDeviceDialog() {
    if (!mainWindow_) {
        return;
    }
    Pause(true);
    QString renderer;
    if (context_) {
        makeCurrent();
        // The renderer's name can only be read with a context current; a null result becomes an
        // empty name.
        const auto* name = context_->functions()->glGetString(GL_RENDERER);
        renderer = name ? QString::fromLatin1(reinterpret_cast<const char*>(name)) : QString();
    }
    DeviceChoice chosen = choice_;
    {
        DeviceDialog dialog(enumerateAdapters(renderer), choice_, mainWindow_);
        if (dialog.exec() == QDialog::Accepted) {
            chosen = dialog.choice();
        }
    }
    // Another screen needs a new device, while a change between window and fullscreen alone keeps
    // the context and asks for a reset.
    if (chosen.screenIndex != choice_.screenIndex) {
        const AppResult result = changeDevice(chosen);
        if (appFailed(result)) {
            // Ended before the failure is reported, as this path returns early and would leave the
            // count raised.
            Pause(false);
            reportAndClose(result);
            return;
        }
    } else if (chosen.windowed != choice_.windowed) {
        toggleFullscreen();
    }
    Pause(false);
}

void GameApplication::shutdown() {
    if (shutDown_) {
        return;
    }
    // Set first, so that messages caused by the steps below are dropped in dispatch() and a nested
    // call returns at once.
    shutDown_ = true;
    frameTimer_.stop();
    // Done while the window still exists, because the context is made current on it to delete the
    // objects.
    releaseDevice();
    FinalCleanup();
    if (mainWindow_) {
        mainWindow_->hide();
        // Deleted later, since this can run inside a handler of the window's own close.
        // renderWindow_ goes with it and is cleared now, so that the null checks elsewhere hold.
        mainWindow_->deleteLater();
        renderWindow_ = nullptr;
    }
    emit closed();
    QCoreApplication::exit(exitCode_);
}

void GameApplication::showFailureBox(AppResult result, FailureBox kind) {
    const QString text =
        QString::fromLatin1(failureMessage(result)) + QString::fromLatin1(failureClosing(kind));
    // A window that is not shown, as during Create(), is not used as parent; the box then stands
    // on its own. Either box blocks until it is dismissed.
    QWidget* parent = mainWindow_ && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
    if (kind == FailureBox::Error) {
        QMessageBox::critical(parent, windowTitle_, text);
    } else {
        QMessageBox::warning(parent, windowTitle_, text);
    }
}
