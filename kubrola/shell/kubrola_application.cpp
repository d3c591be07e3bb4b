/*
 * Connects the game rules, screens, records, sound, pads and scene to the hooks of
 * GameApplication. Window messages reach the screens through MsgProc, FrameMove polls the pads and
 * ticks the rules, and Render hands the resulting state to the scene. The device is made in
 * deviceCreated, lent to the scene's resource hooks and dropped in deviceReleasing, which the
 * destructor also calls if a device is left.
 */
#include "shell/kubrola_application.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <chrono>
#include <utility>

#include "game/progress.h"
#include "platform/device/gl_device.h"
#include "shell/gamepad_keys.h"

namespace {

// Milliseconds since the system started, as the generator's seed takes them.
std::uint32_t tickCountMs() {
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days, which does not
    // matter for a seed.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}

// The program's icon: one lit cube face, drawn here so no file is needed for it.
QIcon cubeIcon() {
    constexpr int kIconSize = 32;
    constexpr int kBevel = 3;
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QLinearGradient face(0, 0, kIconSize, kIconSize);
    face.setColorAt(0.0, QColor(255, 190, 90));
    face.setColorAt(1.0, QColor(170, 80, 20));
    painter.setPen(QPen(QColor(90, 40, 10), 2));
    painter.setBrush(face);
    painter.drawRect(kBevel, kBevel, kIconSize - 2 * kBevel, kIconSize - 2 * kBevel);
    painter.drawRect(kIconSize / 3, kIconSize / 3, kIconSize / 3, kIconSize / 3);
    return QIcon(pixmap);
}

}  // namespace

DeviceMaker glDeviceMaker() {
    return DeviceMaker{
        [](QSize size) -> std::unique_ptr<Device> {
            return GlDevice::create(size.width(), size.height());
        },
        [](Device& device, QSize size) {
            // The cast holds only because the create function beside it makes a GlDevice; replace
            // both functions together.
            static_cast<GlDevice&>(device).resize(size.width(), size.height());
        },
    };
}

// The order in the body matters: audio_ takes references to the screen, music option and
// generator, which are members declared before it, and screens_ needs the finished audio_. On a
// desktop of 1920 by 1080 the client area becomes 1910 by 1015.
KubrolaApplication::KubrolaApplication(RenderBackend backend, DeviceMaker devices, AudioMaker audio,
                                       RecordFolders folders, AppClock::TimeSource realTime)
    : GameApplication(backend, std::move(realTime)),
      devices_(std::move(devices)),
      files_(fileSystem_, std::move(folders)) {
    windowTitle_ = QString::fromLatin1(kWindowTitle);
    windowIcon_ = cubeIcon();
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    creationClientSize_ =
        QSize(desktop.width() - kDesktopMarginWidth, desktop.height() - kDesktopMarginHeight);
    showCursorWhenFullscreen_ = true;
    windowMenu_ = {
        {QStringLiteral("&Options"),
         {{QStringLiteral("Change video mode..."), kCmdChangeDevice},
          {QStringLiteral("Dynamic/static background"), kCommandToggleBackground},
          {QStringLiteral("Music on/off"), kCommandToggleMusic}}},
        {QStringLiteral("&Help"), kCommandHelp},
    };
    // Runs on the audio thread, so it touches no game state and only posts the code, which MsgProc
    // later passes to the screens.
    audio_ = audio(screenState_.screen, records_.options.musicOn, game_.random, [this](int code) {
        postMessage({MessageKind::MusicNotify, code});
    });
    screens_ = std::make_unique<Screens>(screenState_, game_, records_, files_, audio_->audio(),
                                         opener_, closeRequest_);
}

KubrolaApplication::~KubrolaApplication() {
    // Without a close the device is still up; its context must be current to release it.
    if (device_) {
        makeCurrent();
        // In a destructor this call runs this class's own version, while the scene and device
        // members still exist.
        deviceReleasing();
    }
}

AppResult KubrolaApplication::OneTimeSceneInit() {
    // The clock starts at 0 once the device is up, so the game values start there too.
    initGameValues(game_, 0.0f, tickCountMs());
    screens_->init();
    loadRecords(records_, files_);
    audio_->initSound();
    // The default piece has y = -100, below the limit of -20, so the first menu frame creates a
    // fresh one at the top.
    scene_.titlePiece() = TitlePiece{};
    return kAppOk;
}

AppResult KubrolaApplication::deviceCreated() {
    device_ = devices_.create(backBufferSize());
    return device_ ? kAppOk : kAppNoCompatibleDevices;
}

// The scene lets go of its buffers and then its other resources before the device goes, because
// its handles release into that device.
void KubrolaApplication::deviceReleasing() {
    scene_.invalidateDeviceObjects();
    scene_.deleteDeviceObjects();
    device_.reset();
}

AppResult KubrolaApplication::InitDeviceObjects() {
    const int result = scene_.initDeviceObjects(*device_);
    // A negative result is a failure; it is returned before the window is shown, so the window
    // appears only once everything has loaded.
    if (result < 0) {
        return result;
    }
    showMainWindowRestored();
    return kAppOk;
}

AppResult KubrolaApplication::RestoreDeviceObjects() {
    // Resized first, so that the scene restores its viewport and buffers on a device that already
    // has the new size.
    devices_.resize(*device_, backBufferSize());
    return scene_.restoreDeviceObjects(*device_);
}

AppResult KubrolaApplication::FrameMove() {
    // Pads first, so this frame's tick sees the keys they hold.
    gamepads_.setKeyTable(padKeysFor(screenState_.screen));
    gamepads_.poll();
    tick(game_, screenState_.screen, frameTime(), framesPerSecond(), heldKeys_, audio_->audio());
    return kAppOk;
}

AppResult KubrolaApplication::Render() {
    return scene_.render(*device_, SceneFrame{game_, screenState_, records_, frameTime()});
}

AppResult KubrolaApplication::InvalidateDeviceObjects() {
    scene_.invalidateDeviceObjects();
    return kAppOk;
}

AppResult KubrolaApplication::DeleteDeviceObjects() {
    scene_.deleteDeviceObjects();
    return kAppOk;
}

AppResult KubrolaApplication::FinalCleanup() {
    audio_->closeMusic();
    return kAppOk;
}

// Gives the screens each message they care about, then lets the base class handle it too. Only the
// context menu message returns early and never reaches the base.
long KubrolaApplication::MsgProc(const WindowMessage& message) {
    switch (message.kind) {
        case MessageKind::ContextMenu:
            screens_->onContextMenu();
            return 0;  // handled here: no pop-up menu
        case MessageKind::Command:
            screens_->onCommand(message.param);  // ignores the kit's own commands
            break;
        case MessageKind::KeyDown:
            screens_->onKeyDown(message.param, frameTime());
            break;
        case MessageKind::FocusGained:
            gamepads_.setActive(true);
            screens_->onFocusGained();
            break;
        case MessageKind::FocusLost:
            gamepads_.setActive(false);
            screens_->onFocusLost();
            break;
        case MessageKind::MusicNotify:
            screens_->onMusicNotify(message.param);
            break;
        case MessageKind::Close:
            // A place being named when the window closes is kept.
            screens_->onClose();
            break;
        default:
            break;
    }
    return GameApplication::MsgProc(message);
}
