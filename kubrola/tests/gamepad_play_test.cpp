/*
 * Plays the real application through a virtual game pad and checks what the menus and the game
 * make of it. One test compares the key table of each listed screen; the others use a fixture that
 * runs the application offscreen with a recording device and silent audio. They set buttons or
 * stick axes on the pad, make frames by hand so that the input is taken in, and then read the
 * screen, the keyboard or the game state.
 */
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <array>
#include <set>

#include "doubles/recording_audio.h"
#include "doubles/temp_folder.h"
#include "doubles/virtual_pad.h"
#include "platform/device/recording_device.h"
#include "shell/gamepad_keys.h"
#include "shell/kubrola_application.h"
#include "vocabulary/virtual_key_codes.h"

namespace {

struct PadKeyCase {
    PadControl control;
    int playKey;
    int menuKey;
};

TEST(GamepadKeys, InPlayAIsTurnAndInEveryOtherScreenItIsEnter) {
    const PadKeyCase cases[] = {
        {PadControl::DpadUp, kVkUp, kVkUp},        {PadControl::DpadDown, kVkDown, kVkDown},
        {PadControl::DpadLeft, kVkLeft, kVkLeft},  {PadControl::DpadRight, kVkRight, kVkRight},
        {PadControl::StickUp, kVkUp, kVkUp},       {PadControl::StickDown, kVkDown, kVkDown},
        {PadControl::StickLeft, kVkLeft, kVkLeft}, {PadControl::StickRight, kVkRight, kVkRight},
        {PadControl::A, kVkUp, kVkEnter},          {PadControl::B, kVkSpace, kVkSpace},
        {PadControl::Start, kVkEscape, kVkEscape},
    };
    // Ties the number of rows to the number of controls, so a control added without a row here
    // does not compile.
    static_assert(std::size(cases) == kPadControlCount);
    const Screen screens[] = {Screen::MainMenu, Screen::SelectGame, Screen::Playing,
                              Screen::GameOver, Screen::Paused,     Screen::HighScores,
                              Screen::GameInfo};
    for (Screen screen : screens) {
        const PadKeyTable& table = padKeysFor(screen);
        for (const PadKeyCase& c : cases) {
            // Only A differs between the two columns: it gives the up key in play, which turns the
            // piece, and Enter on the other screens.
            const int expected = screen == Screen::Playing ? c.playKey : c.menuKey;
            EXPECT_EQ(table[static_cast<std::size_t>(c.control)], expected)
                << "screen " << static_cast<int>(screen) << ", control "
                << static_cast<int>(c.control);
        }
    }
}

// Stands in for the game's audio: sounds go to a recorder, and starting sound or closing music
// does nothing, so no sound device is needed.
class SilentGameAudio final : public GameAudio {
public:
    Audio& audio() override { return sounds; }
    void initSound() override {}
    void closeMusic() override {}
    RecordingAudio sounds;
};

// The real application on the offscreen backend, drawing into a recording device.
class PadApplication : public KubrolaApplication {
public:
    explicit PadApplication(const std::filesystem::path& folder)
        : KubrolaApplication(
              RenderBackend::Offscreen,
              DeviceMaker{[](QSize size) -> std::unique_ptr<Device> {
                              return std::make_unique<RecordingDevice>(size.width(), size.height());
                          },
                          [](Device& device, QSize size) {
                              // The cast holds because the maker above creates nothing but
                              // RecordingDevice objects; another device type there would need a
                              // change here too.
                              static_cast<RecordingDevice&>(device).setViewport(size.width(),
                                                                                size.height());
                          }},
              [](const Screen&, const int&, Random&, std::function<void(int)>) {
                  return std::make_unique<SilentGameAudio>();
              },
              folder) {}
};

// The distinct columns tell how a bar lies: upright it fills one column, turned on its side four.
std::set<int> pieceColumns(const GameState& game) {
    std::set<int> columns;
    for (const Cell& cell : game.well.piece) {
        columns.insert(cell.column);
    }
    return columns;
}

class GamepadPlayTest : public ::testing::Test {
protected:
    // Asserts first that the pad exists and the application started, since a test body is skipped
    // after a fatal failure here.
    void SetUp() override {
        ASSERT_TRUE(pad.plugged());
        ASSERT_EQ(app.Create(), kAppOk);
        // A sideways move waits 0.05 s after the last one, counted from clock time 0.
        framesUntil([&] { return app.appTime() > 0.1; });
    }
    // One frame with the button down, one with it up.
    void tap(SDL_GameControllerButton button) { tap(pad, button); }
    // The frame with the button up matters as much as the first: without it, a second tap of the
    // same button would look like one long press. The pad is a parameter so that a test can use a
    // second one.
    void tap(VirtualPad& on, SDL_GameControllerButton button) {
        on.setButton(button, true);
        app.frame();
        on.setButton(button, false);
        app.frame();
    }
    // Makes frames until `done` holds; a generous real-time limit only guards against a hang.
    template <typename Done>
    bool framesUntil(Done done) {
        QElapsedTimer limit;
        limit.start();
        // The condition is tested before each frame, so no frame is made if it already holds.
        // After 20 seconds the loop gives up, and the caller sees false.
        while (!done() && limit.elapsed() < 20000) {
            app.frame();
        }
        return done();
    }
    Screen screen() { return app.screens().screen; }

    // The order of these members counts: the folder and the pad must exist before the application
    // is built, and they outlive it because destruction runs the other way.
    TempFolder folder;
    VirtualPad pad;
    PadApplication app{folder.path()};
};

TEST_F(GamepadPlayTest, APadChoosesInTheMenusPlaysPausesAndLeavesTheGame) {
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(app.screens().menuCursor, kMenuHighScores);
    // Full deflection upwards, which moves the cursor back from the high scores to the new game.
    // The stick is then centred so that its key is released.
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    app.frame();
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    app.frame();
    EXPECT_EQ(app.screens().menuCursor, kMenuNewGame);
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(screen(), Screen::SelectGame);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(app.game().gameMode, 1);

    // Set before the game starts, so that the first piece is known and the columns below can be
    // exact numbers.
    app.game().nextPieceKind = 1;  // a bar, which turns at the top of the well
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(screen(), Screen::Playing);
    ASSERT_TRUE(framesUntil([&] { return app.game().well.pieceFalling; }));
    const std::set<int> spawned = pieceColumns(app.game());
    EXPECT_EQ(spawned, std::set<int>{6});  // the A that started the game did not turn it

    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(pieceColumns(app.game()), std::set<int>{5});
    tap(SDL_CONTROLLER_BUTTON_A);
    // The upright bar in column 5 now lies across four columns, so A has turned it.
    EXPECT_EQ(pieceColumns(app.game()).size(), 4u);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(app.game().hardDrop);

    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(screen(), Screen::Paused);
    // On the pause screen A counts as Enter and resumes the game. The two Start taps after it act
    // as Escape: the first pauses, the second leaves for the main menu.
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(screen(), Screen::Playing);
    tap(SDL_CONTROLLER_BUTTON_START);
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(screen(), Screen::MainMenu);
}

TEST_F(GamepadPlayTest, AHeldStickFallsFastAndUnpluggingThePadLetsTheKeyGo) {
    tap(SDL_CONTROLLER_BUTTON_A);
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(screen(), Screen::Playing);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    app.frame();
    EXPECT_TRUE(app.keyboard().isKeyDown(kVkDown));
    // The key is already down after the first frame; the fall speed is read after one more.
    app.frame();
    EXPECT_EQ(app.game().fallSpeed, 35.0f);
    pad.unplug();
    // No release event was sent by the test, so losing the pad must itself let the key go, or the
    // piece would keep falling fast.
    app.frame();
    EXPECT_FALSE(app.keyboard().isKeyDown(kVkDown));
    EXPECT_EQ(app.game().fallSpeed, 1.0f);
}

TEST_F(GamepadPlayTest, APadPluggedInDuringPlayIsTakenUp) {
    tap(SDL_CONTROLLER_BUTTON_A);
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(screen(), Screen::Playing);
    // No frame runs between the unplugging and the new pad, so the application meets both changes
    // while it is playing.
    pad.unplug();
    VirtualPad second;
    // Without a pad, new ones are looked for four times a second.
    QElapsedTimer waited;
    waited.start();
    // Waits in real time for two check intervals while still making frames, because the search for
    // pads happens in the course of frames.
    framesUntil([&] { return waited.elapsed() > 2 * SdlGamepads::kPlugCheckMs; });
    tap(second, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(screen(), Screen::Paused);
}

}  // namespace

// The application under test needs a QApplication, which must exist before any test runs, so the
// test library's ready-made main will not do.
int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
