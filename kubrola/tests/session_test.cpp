// A whole session of the real application, as a player makes it: every game mode played from
// the main menu to the name entry with key events through the window, the game's own tick and
// scene each frame, the real sound on SDL's silent driver, the record files on disk, and the
// exit entry at the end. Its value is in the sanitizer build, which checks every step.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "doubles/autopilot.h"
#include "doubles/scripted_held_keys.h"
#include "doubles/temp_folder.h"
#include "platform/device/recording_device.h"
#include "shell/kubrola_application.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
// The game-over screen takes keys after 3 s.
constexpr double kGameOverWaitSeconds = 3.5;
constexpr std::uint32_t kSeed = 20010401;
// Far more than any game here takes; only a safety net against a game that never ends.
constexpr int kMaxFramesPerGame = 80'000;

struct HeldKey {
    int virtualKey;
    Qt::Key qtKey;
};
constexpr std::array<HeldKey, 3> kHeldKeys = {
    {{kVkLeft, Qt::Key_Left}, {kVkRight, Qt::Key_Right}, {kVkDown, Qt::Key_Down}}};

class Session : public testing::Test {
protected:
    void SetUp() override {
        // The data folder is the working directory; the records go to a folder of their own.
        std::error_code missing;
        std::filesystem::copy_file(kGameInfoFile, folder.path() / kGameInfoFile, missing);
        app = std::make_unique<KubrolaApplication>(
            RenderBackend::Offscreen,
            DeviceMaker{[](QSize size) -> std::unique_ptr<Device> {
                            return std::make_unique<RecordingDevice>(size.width(), size.height());
                        },
                        [](Device& made, QSize size) {
                            static_cast<RecordingDevice&>(made).setViewport(size.width(),
                                                                            size.height());
                        }},
            createGameAudio, folder.path(), [this] { return clock; });
        ASSERT_EQ(app->Create(), kAppOk);
        // The same pieces every run, so that a finding can be replayed.
        app->game().random.seed(kSeed);
    }

    void frame() {
        clock += kFrameSeconds;
        app->frame();
        QCoreApplication::processEvents();
        if (auto* device = static_cast<RecordingDevice*>(app->device())) {
            device->calls.clear();  // the log would grow for the whole session
        }
    }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
            frame();
        }
    }
    void send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(app->renderWindow(), &event);
    }
    // A press and release between two frames, as a quick tap.
    void tap(Qt::Key key) {
        send(QEvent::KeyPress, key);
        send(QEvent::KeyRelease, key);
        frame();
    }
    void type(const std::string& text) {
        for (char c : text) {
            tap(c == ' ' ? Qt::Key_Space : static_cast<Qt::Key>(c));
        }
    }
    void hold(const ScriptedHeldKeys& wanted) {
        for (const HeldKey& key : kHeldKeys) {
            const bool down = wanted.isKeyDown(key.virtualKey);
            if (down != app->keyboard().isKeyDown(key.virtualKey)) {
                send(down ? QEvent::KeyPress : QEvent::KeyRelease, key.qtKey);
            }
        }
    }

    // The autopilot plans each new piece and steers it with the keys a player would use: Up to
    // turn, the held arrows to slide and fall, Space to drop. After `steerSeconds` of game time
    // it only drops each piece, so the well fills up and the game ends.
    void playUntilGameOver(int steerSeconds) {
        bool falling = false;
        for (int i = 0; i < kMaxFramesPerGame && screen() == Screen::Playing; ++i) {
            const GameState& game = app->game();
            const bool steering = game.gameSeconds < steerSeconds;
            if (game.well.pieceFalling && !falling) {
                GameState planned = game;
                pilot.takeOver(planned, Autopilot::BonusWish::Seek, Autopilot::BonusWish::Seek);
                for (int turn = 0; steering && turn < pilot.currentPlan().turns; ++turn) {
                    tap(Qt::Key_Up);
                }
                if (!steering) {
                    hold(ScriptedHeldKeys{});
                    tap(Qt::Key_Space);
                }
            }
            falling = app->game().well.pieceFalling;
            if (steering) {
                GameState planned = app->game();
                ScriptedHeldKeys wanted;
                pilot.steer(planned, wanted);
                hold(wanted);
                if (planned.hardDrop && !app->game().hardDrop) {
                    tap(Qt::Key_Space);
                }
            }
            frame();
        }
        hold(ScriptedHeldKeys{});
    }

    // From the main menu to the first frame of a game of `mode`.
    void startGame(int mode) {
        ASSERT_EQ(screen(), Screen::MainMenu);
        ASSERT_EQ(app->screens().menuCursor, kMenuNewGame);
        tap(Qt::Key_Return);
        for (int i = 0; i < mode; ++i) {
            tap(Qt::Key_Down);
        }
        tap(Qt::Key_Return);
        ASSERT_EQ(screen(), Screen::Playing);
        ASSERT_EQ(app->game().gameMode, mode);
    }

    // Plays the game on until it ends, names its place `name` and goes back to the main menu.
    void finishGame(int steerSeconds, const std::string& name) {
        playUntilGameOver(steerSeconds);
        ASSERT_EQ(screen(), Screen::GameOver);
        EXPECT_GE(app->game().gameSeconds, steerSeconds);
        EXPECT_GE(app->game().level, steerSeconds / 90 + 1);

        frames(kGameOverWaitSeconds);
        tap(Qt::Key_Return);
        ASSERT_EQ(screen(), Screen::HighScores);
        ASSERT_TRUE(app->records().scores.nameEntryActive);
        type(name);
        tap(Qt::Key_Return);
        EXPECT_FALSE(app->records().scores.nameEntryActive);
        tap(Qt::Key_Escape);
        EXPECT_EQ(screen(), Screen::MainMenu);
    }

    Screen screen() const { return app->screens().screen; }

    TempFolder folder;
    double clock = 0.0;
    std::unique_ptr<KubrolaApplication> app;
    Autopilot pilot;
};

TEST_F(Session, EveryModeFromTheMenuToTheNameEntryAndOut) {
    // The information screen and the tables on the way in.
    tap(Qt::Key_Down);
    tap(Qt::Key_Down);
    tap(Qt::Key_Return);
    EXPECT_EQ(screen(), Screen::GameInfo);
    EXPECT_GT(app->records().gameInfo.gameInfoLineCount, 0);
    tap(Qt::Key_Escape);
    tap(Qt::Key_Up);
    tap(Qt::Key_Return);
    EXPECT_EQ(screen(), Screen::HighScores);
    tap(Qt::Key_Down);
    tap(Qt::Key_Escape);
    tap(Qt::Key_Up);

    // Classic with a pause and both options toggled on the way; original long enough for the
    // clear-all bonus; crazy at its pace.
    ASSERT_NO_FATAL_FAILURE(startGame(0));
    frames(5.0);
    tap(Qt::Key_P);
    frames(2.0);
    app->postMessage({MessageKind::Command, kCommandToggleBackground});
    app->postMessage({MessageKind::Command, kCommandToggleMusic});
    frames(1.0);
    tap(Qt::Key_Return);
    app->postMessage({MessageKind::Command, kCommandToggleMusic});
    ASSERT_NO_FATAL_FAILURE(finishGame(95, "CLASSIC 0"));
    ASSERT_NO_FATAL_FAILURE(startGame(1));
    ASSERT_NO_FATAL_FAILURE(finishGame(160, "ORIGINAL 1"));
    // A game left from its pause is not recorded.
    ASSERT_NO_FATAL_FAILURE(startGame(2));
    frames(3.0);
    tap(Qt::Key_Escape);
    tap(Qt::Key_Escape);
    EXPECT_EQ(screen(), Screen::MainMenu);
    EXPECT_FALSE(app->records().scores.nameEntryActive);
    // Crazy, switched to fullscreen and back on the way, which rebuilds the scene twice.
    ASSERT_NO_FATAL_FAILURE(startGame(2));
    for (int i = 0; i < 2; ++i) {
        frames(2.0);
        send(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
        send(QEvent::KeyRelease, Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(app->fullscreen(), i == 0);
    }
    ASSERT_NO_FATAL_FAILURE(finishGame(40, "CRAZY 2"));

    const ScoreBoard& scores = app->records().scores;
    for (auto [mode, name] : {std::pair{0, "CLASSIC 0"}, {1, "ORIGINAL 1"}, {2, "CRAZY 2"}}) {
        EXPECT_EQ(scores.scoreTables[static_cast<std::size_t>(mode)][0].nameText(), name);
    }
    const std::string saved = folder.read("scores.dat");
    EXPECT_NE(saved.find("ORIGINAL 1\r\n"), std::string::npos);
    EXPECT_EQ(folder.read("options.dat"), "0 1");

    tap(Qt::Key_Escape);  // marks the exit entry
    tap(Qt::Key_Return);
    frames(0.5);
    EXPECT_FALSE(app->windowVisible());
    EXPECT_EQ(app->device(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
