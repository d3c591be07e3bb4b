#pragma once

#include <QtCore/QSize>
#include <functional>
#include <memory>

#include "game/game_state.h"
#include "game/held_keys.h"
#include "game/records.h"
#include "game/screens.h"
#include "platform/app/game_application.h"
#include "platform/device/device.h"
#include "platform/gamepad/sdl_gamepads.h"
#include "shell/desktop_opener.h"
#include "shell/disk_file_system.h"
#include "shell/game_audio.h"
#include "shell/scene.h"

inline constexpr char kWindowTitle[] = "2001 Kubrola";
// The window starts this much smaller than the desktop, to leave room for its frame.
inline constexpr int kDesktopMarginWidth = 10;
inline constexpr int kDesktopMarginHeight = 65;

// How the application gets its drawing device: made over the current context at the back
// buffer's size (null when it cannot be), and resized when the window changes.
struct DeviceMaker {
    std::function<std::unique_ptr<Device>(QSize)> create;
    std::function<void(Device&, QSize)> resize;
};
// The OpenGL device.
DeviceMaker glDeviceMaker();

using AudioMaker = std::function<std::unique_ptr<GameAudio>(
    const Screen& screen, const int& musicOn, Random& random, std::function<void(int)> ended)>;

// kubrola's application: the one game state, screens, records, sound and scene, plugged into
// the kit's hooks. Pictures, models, sounds and the help page are read from the working
// directory; the records from and to `folders`.
class KubrolaApplication : public GameApplication {
    Q_OBJECT

public:
    // `realTime` drives the application clock; the system's steady clock when empty.
    explicit KubrolaApplication(RenderBackend backend = RenderBackend::OpenGL,
                                DeviceMaker devices = glDeviceMaker(),
                                AudioMaker audio = createGameAudio, RecordFolders folders = {},
                                AppClock::TimeSource realTime = {});
    ~KubrolaApplication() override;

    long MsgProc(const WindowMessage& message) override;

    GameState& game() { return game_; }
    ScreenState& screens() { return screenState_; }
    Records& records() { return records_; }
    Scene& scene() { return scene_; }
    Device* device() { return device_.get(); }

protected:
    GameAudio& gameAudio() { return *audio_; }
    AppResult OneTimeSceneInit() override;
    AppResult InitDeviceObjects() override;
    AppResult RestoreDeviceObjects() override;
    AppResult FrameMove() override;
    AppResult Render() override;
    AppResult InvalidateDeviceObjects() override;
    AppResult DeleteDeviceObjects() override;
    AppResult FinalCleanup() override;
    AppResult deviceCreated() override;
    void deviceReleasing() override;

private:
    // The screens' close request goes to the window's close handling.
    class CloseRequest final : public WindowControl {
    public:
        explicit CloseRequest(GameApplication& app) : app_(app) {}
        void requestClose() override { app_.requestClose(); }

    private:
        GameApplication& app_;
    };
    // A pad's keys take the keyboard's path.
    class PadKeys final : public PadKeySink {
    public:
        explicit PadKeys(GameApplication& app) : app_(app) {}
        void padKeyDown(int virtualKey) override { app_.pressKey(virtualKey); }
        void padKeyUp(int virtualKey) override { app_.releaseKey(virtualKey); }

    private:
        GameApplication& app_;
    };

    // The rules read held keys through their own interface; the kit's keyboard answers.
    class KeyboardHeldKeys final : public HeldKeys {
    public:
        explicit KeyboardHeldKeys(const KeyboardState& keyboard) : keyboard_(keyboard) {}
        bool isKeyDown(int virtualKey) const override { return keyboard_.isKeyDown(virtualKey); }

    private:
        const KeyboardState& keyboard_;
    };

    DeviceMaker devices_;
    GameState game_;
    ScreenState screenState_;
    Records records_;
    DiskFileSystem fileSystem_;
    RecordFiles files_;
    DesktopOpener opener_;
    CloseRequest closeRequest_{*this};
    KeyboardHeldKeys heldKeys_{keyboard()};
    PadKeys padKeys_{*this};
    SdlGamepads gamepads_{padKeys_};
    std::unique_ptr<GameAudio> audio_;
    std::unique_ptr<Screens> screens_;
    // The device outlives the scene, whose handles release into it.
    std::unique_ptr<Device> device_;
    Scene scene_;
};
