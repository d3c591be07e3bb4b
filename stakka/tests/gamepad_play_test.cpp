/*
 * Plays the game through virtual pads: the fixture brings up a view with two pads attached, and
 * the tests tap buttons and read the boards and settings behind the view. A tap reaches the game
 * when the view's own pad object is polled, which the tests do by hand. Board 0 is the left well
 * and board 1 the right.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "doubles/virtual_pad.h"
#include "engine/view/command_ids.h"
#include "engine/view/stakka_view.h"
#include "qt_test_app.h"

namespace {

// The view with two pads plugged in before it starts, as a player finds it.
class GamepadPlayTest : public ::testing::Test {
protected:
    GamepadPlayTest() : view(nullptr, &shell) {
        TestApp();
        view.resize(400, 300);
        view.show();
        view.OnInitialUpdate();
        game().settings.paused = 0;
        // This poll comes before any tap, so the pads are already known when a test presses its
        // first button.
        view.Gamepads().Poll();
    }
    Game& game() { return view.GetGame(); }
    const Board& board(int b) { return game().boards[b]; }
    // One poll with the button down and one with it up.
    void Tap(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.SetButton(button, true);
        view.Gamepads().Poll();
        // The release needs a poll of its own, so that the next tap of this button is a fresh
        // press.
        pad.SetButton(button, false);
        view.Gamepads().Poll();
    }

    // Members are built in this order and destroyed in reverse: the pads exist before the view,
    // and the view, which is given the shell's address, goes before the shell.
    VirtualPad first;
    VirtualPad second;
    RecordingShell shell;
    CStakkaView view;
};

TEST_F(GamepadPlayTest, InATwoPlayerGameTheFirstPadPlaysTheLeftWellAndTheSecondTheRight) {
    view.OnCommand(kCmdTwoPlayer);
    ASSERT_EQ(game().settings.num_players, 2);
    ASSERT_EQ(view.Gamepads().PadCount(), 2);
    const int left_column = board(0).current.column;
    const int right_column = board(1).current.column;

    Tap(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_LT(board(0).current.column, left_column);
    EXPECT_EQ(board(1).current.column, right_column);
    Tap(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_GT(board(1).current.column, right_column);

    Tap(second, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(board(0).pieces, 0);
    EXPECT_EQ(board(1).pieces, 1);
    Tap(first, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(board(0).pieces, 1);
}

TEST_F(GamepadPlayTest, StartIsThePauseKeyOfEitherPad) {
    view.OnCommand(kCmdTwoPlayer);
    // Pause is shared: the second pad sets it and the first lifts it.
    Tap(second, SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(game().settings.paused, 1);
    const int column = board(0).current.column;
    Tap(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(board(0).current.column, column);  // paused: the pieces stay
    Tap(first, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(game().settings.paused, 0);
}

TEST_F(GamepadPlayTest, TheFirstPadPlaysTheSingleGameAndTheSecondNothing) {
    ASSERT_EQ(game().settings.num_players, 1);
    const int column = board(0).current.column;
    Tap(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Tap(second, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(board(0).current.column, column);
    EXPECT_EQ(board(0).pieces, 0);
    Tap(first, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(board(0).pieces, 1);
}

TEST_F(GamepadPlayTest, AfterTheGameEndsThePadsDoNothingNotEvenPause) {
    game().GameOver();
    Tap(first, SDL_CONTROLLER_BUTTON_START);
    Tap(first, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game().settings.paused, 0);
    EXPECT_EQ(board(0).pieces, 0);
}

}  // namespace

STAKKA_QT_TEST_MAIN()
