/*
 * Drives the screen logic with key presses, window messages and menu commands, then checks the
 * screen reached, the effects logged, the files written and the random draws made. ScreensFixture
 * joins Screens to in-memory doubles that append to one log, so the order of effects can be
 * compared as text. PlayerFixture puts the real SoundSystem in place of the logging audio to see
 * which track files open. Backdrops and game tracks draw from the same game.random, so tests copy
 * the generator before an action, replay the expected draws on the copy and compare results. Time
 * enters as an argument of onKeyDown, so no test has to wait.
 */
#include "game/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "doubles/memory_file_system.h"
#include "doubles/screen_services.h"
#include "game/progress.h"
#include "game/sound_system.h"
#include "vocabulary/virtual_key_codes.h"

namespace {

using Effects = std::vector<std::string>;

// Log lines as the audio double writes them. Tests compare them as exact text, so a change of
// wording in the double has to be repeated here.
const std::string kSound = "sound 1";
const std::string kRestart = "music restart";
const std::string kStop = "music stop";

// The screens with every record they touch, the files in memory and all outside
// effects written to one log.
struct ScreensFixture {
    // The fixed seed makes the draws the same on every run. The audio double is tied to the
    // generator here in the body, because game and state are declared after audio and do not exist
    // yet when audio is initialized.
    ScreensFixture() {
        game.random.seed(12345);
        audio.drawTracksFrom(game.random, state);
    }

    // Both indexes count from 0, and place 0 is the best score of its table.
    ScoreEntry& entry(int table, int place) {
        return records.scores
            .scoreTables[static_cast<std::size_t>(table)][static_cast<std::size_t>(place)];
    }
    // Table `mode` with scores 1000, 900, ..., 100.
    void fillTable(int mode) {
        for (int i = 0; i < kScoreTableEntries; ++i) {
            // Appended: GCC 12 misreports "P" + std::string as overlapping at -O3.
            entry(mode, i).setName(std::string("P").append(std::to_string(i)));
            entry(mode, i).score = 1000 - 100 * i;
        }
    }
    // Puts the game straight into its finished state without playing it. The score decides between
    // name entry and the main menu, and `at` is the moment the key lock counts from.
    void endGame(std::int32_t score, float at) {
        state.screen = Screen::GameOver;
        game.score = score;
        game.gameOverTime = at;
    }
    // Passes each character as a virtual key code. That works for capital letters and digits,
    // whose codes equal their ASCII values; a lower-case letter would arrive as some other key.
    void type(const std::string& keys, float now) {
        for (char key : keys) {
            screens.onKeyDown(key, now);
        }
    }

    // The order of the members matters: files refers to disk and report, the logging doubles to
    // log, and screens to nearly everything above it, so each must be built before what uses it.
    MemoryFileSystem disk;
    std::ostringstream report;
    RecordFiles files{disk, {}, &report};
    EffectLog log;
    LoggingAudio audio{log};
    LoggingShellOpener shell{log};
    LoggingWindow window{log};
    ScreenState state;
    GameState game;
    Records records;
    Screens screens{state, game, records, files, audio, shell, window};
};

// One row of the transition table: the state before the key, the key, the state after it and the
// exact effects. The rows below fill the fields by position, so reordering them would quietly swap
// cursor and mode, which share a type.
struct KeyCase {
    Screen screen;
    std::int32_t menuCursor;
    std::int32_t gameMode;
    int key;
    Screen nextScreen;
    std::int32_t nextMenuCursor;
    std::int32_t nextGameMode;
    Effects effects;
};

class ScreenKey : public testing::TestWithParam<KeyCase> {};

// Compares the whole log and not just its last entry, so an extra sound or a changed order of
// effects fails too. Cursor and mode are checked even where the key should leave them alone.
TEST_P(ScreenKey, MovesToTheScreenWithItsEffects) {
    const KeyCase& c = GetParam();
    ScreensFixture f;
    f.state.screen = c.screen;
    f.state.menuCursor = c.menuCursor;
    f.game.gameMode = c.gameMode;
    f.screens.onKeyDown(c.key, 1.0f);
    EXPECT_EQ(f.state.screen, c.nextScreen);
    EXPECT_EQ(f.state.menuCursor, c.nextMenuCursor);
    EXPECT_EQ(f.game.gameMode, c.nextGameMode);
    EXPECT_EQ(f.log.entries, c.effects);
}

using S = Screen;

// Both selections wrap around: Down on menu entry 3 gives 0 and Up on 0 gives 3, while the modes
// run from 0 to 2, so Down on mode 2 gives 0. P pauses a running game but does not resume it;
// Enter does that. Keys without a meaning on a screen have an empty effect list, so they must stay
// silent as well.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenKey,
    testing::Values(KeyCase{S::MainMenu, 0, 1, kVkDown, S::MainMenu, 1, 1, {kSound}},
                    KeyCase{S::MainMenu, 3, 1, kVkDown, S::MainMenu, 0, 1, {kSound}},
                    KeyCase{S::MainMenu, 0, 1, kVkUp, S::MainMenu, 3, 1, {kSound}},
                    // Escape only marks the exit entry.
                    KeyCase{S::MainMenu, 1, 1, kVkEscape, S::MainMenu, 3, 1, {kSound}},
                    // A new game always starts the choice at mode 0 ...
                    KeyCase{S::MainMenu, 0, 2, kVkEnter, S::SelectGame, 0, 0, {kSound}},
                    // ... while the tables show the mode last chosen or browsed.
                    KeyCase{S::MainMenu, 1, 2, kVkEnter, S::HighScores, 1, 2, {kSound}},
                    KeyCase{S::MainMenu, 2, 1, kVkEnter, S::GameInfo, 2, 1, {kSound}},
                    KeyCase{S::MainMenu, 3, 1, kVkEnter, S::MainMenu, 3, 1, {kSound, "close"}},
                    KeyCase{S::MainMenu, 0, 1, kVkSpace, S::MainMenu, 0, 1, {}},
                    KeyCase{S::MainMenu, 0, 1, kVkP, S::MainMenu, 0, 1, {}},
                    KeyCase{S::SelectGame, 0, 2, kVkDown, S::SelectGame, 0, 0, {kSound}},
                    KeyCase{S::SelectGame, 0, 0, kVkUp, S::SelectGame, 0, 2, {kSound}},
                    KeyCase{S::SelectGame, 0, 1, kVkEscape, S::MainMenu, 0, 1, {kSound}},
                    KeyCase{S::SelectGame, 0, 1, kVkEnter, S::Playing, 0, 1, {kSound, kRestart}},
                    KeyCase{S::SelectGame, 0, 1, kVkSpace, S::SelectGame, 0, 1, {}},
                    KeyCase{S::Playing, 0, 1, kVkEscape, S::Paused, 0, 1, {kSound}},
                    KeyCase{S::Playing, 0, 1, kVkP, S::Paused, 0, 1, {kSound}},
                    KeyCase{S::Playing, 0, 1, kVkEnter, S::Playing, 0, 1, {}},
                    KeyCase{S::Paused, 0, 1, kVkEnter, S::Playing, 0, 1, {kSound}},
                    // Leaving a pause with Escape abandons the game.
                    KeyCase{S::Paused, 0, 1, kVkEscape, S::MainMenu, 0, 1, {kSound, kRestart}},
                    KeyCase{S::Paused, 0, 1, kVkP, S::Paused, 0, 1, {}},
                    KeyCase{S::HighScores, 1, 2, kVkDown, S::HighScores, 1, 0, {kSound}},
                    KeyCase{S::HighScores, 1, 0, kVkUp, S::HighScores, 1, 2, {kSound}},
                    KeyCase{S::HighScores, 1, 0, kVkEnter, S::MainMenu, 1, 0, {kSound}},
                    KeyCase{S::HighScores, 1, 0, kVkEscape, S::MainMenu, 1, 0, {kSound}},
                    KeyCase{S::HighScores, 1, 0, 'A', S::HighScores, 1, 0, {}},
                    KeyCase{S::GameInfo, 2, 0, kVkEnter, S::MainMenu, 2, 0, {kSound}},
                    KeyCase{S::GameInfo, 2, 0, kVkEscape, S::MainMenu, 2, 0, {kSound}},
                    KeyCase{S::GameInfo, 2, 0, kVkDown, S::GameInfo, 2, 0, {}}));

// The order of the draws is part of the rule. Backdrop and track come from one generator, so
// drawing the track first would give both other values from the same seed.
TEST(Screens, StartingAGameDrawsTheBackdropThenTheTrackAndResetsTheGame) {
    ScreensFixture f;
    f.state.screen = Screen::SelectGame;
    f.game.gameMode = 2;
    f.game.score = 999;
    // A copy, so replaying the draws on it does not advance the generator of the game.
    Random expected = f.game.random;
    const int backdrop = expected.pick(kBackdrops);
    const int track = 1 + expected.pick(3);
    f.screens.onKeyDown(kVkEnter, 42.0f);
    EXPECT_EQ(f.state.backdropIndex, backdrop);
    EXPECT_EQ(f.audio.lastTrack, track);
    // Equal states prove that starting a game made these two draws and no third one.
    EXPECT_EQ(f.game.random.state, expected.state);
    EXPECT_EQ(f.game.score, 0);
    EXPECT_EQ(f.game.level, 1);
    EXPECT_EQ(f.game.gameStartTime, 42.0f);
    // The reset clears score and level but must keep the mode just chosen, since that picks the
    // score table at the end.
    EXPECT_EQ(f.game.gameMode, 2);
}

// Comparing the states as well as the backdrop shows that init takes exactly one draw.
TEST(Screens, InitDrawsTheFirstBackdrop) {
    ScreensFixture f;
    Random expected = f.game.random;
    f.screens.init();
    EXPECT_EQ(f.state.backdropIndex, expected.pick(kBackdrops));
    EXPECT_EQ(f.game.random.state, expected.state);
}

// The parameter is the code of a key that should turn the piece.
class TurnKey : public testing::TestWithParam<int> {};

// The expected position comes from rotating a copy of the well directly, so the test checks that
// the key reaches rotate and does not repeat the geometry.
TEST_P(TurnKey, TurnsThePieceOnlyWhileItFalls) {
    ScreensFixture f;
    f.state.screen = Screen::Playing;
    ASSERT_TRUE(f.game.well.spawn(3, 6, 5, 0));
    Well turned = f.game.well;
    turned.rotate();
    const Well unturned = f.game.well;
    // Makes sure that this piece really moves when turned. With a piece that looks the same after
    // a rotation, the checks below would pass whatever the key did.
    ASSERT_NE(turned.piece[1].column, unturned.piece[1].column);

    f.screens.onKeyDown(GetParam(), 1.0f);
    for (int i = 0; i < kPieceCubes; ++i) {
        EXPECT_EQ(f.game.well.piece[i].column, turned.piece[i].column);
        EXPECT_EQ(f.game.well.piece[i].row, turned.piece[i].row);
    }
    // Puts the piece back and marks it as no longer falling, so the same key must now leave each
    // cube where it is.
    f.game.well = unturned;
    f.game.well.pieceFalling = false;
    f.screens.onKeyDown(GetParam(), 1.0f);
    for (int i = 0; i < kPieceCubes; ++i) {
        EXPECT_EQ(f.game.well.piece[i].column, unturned.piece[i].column);
        EXPECT_EQ(f.game.well.piece[i].row, unturned.piece[i].row);
    }
    // Turning a piece logs no sound, unlike the keys that change the screen.
    EXPECT_EQ(f.log.entries, Effects{});
}

INSTANTIATE_TEST_SUITE_P(Screens, TurnKey, testing::Values(kVkUp, kVkClear, kVkNumpad5));

// A fresh game has no falling piece, so Space must not set hardDrop; otherwise the flag could be
// left waiting for the next piece. P does not depend on a piece.
TEST(Screens, SpaceDropsOnlyAFallingPieceAndPauseWorksBetweenPieces) {
    ScreensFixture f;
    f.state.screen = Screen::Playing;
    f.screens.onKeyDown(kVkSpace, 1.0f);
    EXPECT_FALSE(f.game.hardDrop);
    f.screens.onKeyDown(kVkP, 1.0f);
    EXPECT_EQ(f.state.screen, Screen::Paused);

    // Set directly instead of pressing Enter, which would log a second sound. The single sound
    // expected at the end is that of the pause, so the hard drop itself logs nothing.
    f.state.screen = Screen::Playing;
    ASSERT_TRUE(f.game.well.spawn(1, 6, 2, 0));
    f.screens.onKeyDown(kVkSpace, 1.0f);
    EXPECT_TRUE(f.game.hardDrop);
    EXPECT_EQ(f.log.entries, Effects{kSound});
}

// Resuming moves the start of the game forward by the length of the pause: 5 + (25.5 - 10) = 20.5.
// The game had run 5 seconds when it was paused and has still run 5 seconds at 25.5. These values
// are exact as floats, so plain equality works.
TEST(Screens, PauseTimeIsAddedToTheGameStart) {
    ScreensFixture f;
    f.state.screen = Screen::Playing;
    f.game.gameStartTime = 5.0f;
    f.screens.onKeyDown(kVkEscape, 10.0f);
    EXPECT_EQ(f.game.pauseStartTime, 10.0f);
    f.screens.onKeyDown(kVkEnter, 25.5f);
    EXPECT_EQ(f.state.screen, Screen::Playing);
    EXPECT_EQ(f.game.gameStartTime, 20.5f);
}

TEST(Screens, AbandonedGameIsNotRecordedAndDrawsANewBackdrop) {
    ScreensFixture f;
    f.state.screen = Screen::Paused;
    f.game.score = 5000;
    Random expected = f.game.random;
    f.screens.onKeyDown(kVkEscape, 3.0f);
    EXPECT_EQ(f.state.backdropIndex, expected.pick(kBackdrops));
    // A score of 1 would still take first place in table 0, so the abandoned 5000 was not entered
    // there.
    EXPECT_EQ(findScoreRank(f.records.scores, 0, 1), 0);
    EXPECT_FALSE(f.records.scores.nameEntryActive);
    EXPECT_EQ(f.disk.listing(), "");
}

// Time between the end of the game and the key press, and whether that key may leave the screen.
struct LockCase {
    float secondsAfterGameOver;
    bool leaves;
};

class GameOverLock : public testing::TestWithParam<LockCase> {};

// The limit itself is still locked: a key at 100 + 3.0 is ignored and one at 100 + 3.01 leaves. A
// score of 0 takes no place even in an empty table, so leaving always leads to the main menu here
// and not to name entry.
TEST_P(GameOverLock, IgnoresKeysForThreeSeconds) {
    ScreensFixture f;
    f.endGame(0, 100.0f);
    f.screens.onKeyDown(kVkDown, 100.0f + GetParam().secondsAfterGameOver);
    EXPECT_EQ(f.state.screen, GetParam().leaves ? Screen::MainMenu : Screen::GameOver);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameOverLock,
                         testing::Values(LockCase{0.0f, false}, LockCase{2.99f, false},
                                         LockCase{3.0f, false}, LockCase{3.01f, true},
                                         LockCase{1000.0f, true}));

// The table ends with 1000 - 900 = 100, and the new score is also 100. A tie with the last entry
// does not earn a place.
TEST(Screens, GameWithoutAPlaceGoesStraightBackToTheMainMenu) {
    ScreensFixture f;
    f.fillTable(1);
    f.game.gameMode = 1;
    f.endGame(100, 0.0f);
    Random expected = f.game.random;
    f.screens.onKeyDown(kVkEnter, 4.0f);
    EXPECT_EQ(f.state.screen, Screen::MainMenu);
    EXPECT_EQ(f.state.menuCursor, kMenuNewGame);
    EXPECT_EQ(f.state.backdropIndex, expected.pick(kBackdrops));
    EXPECT_EQ(f.records.scores.scoreRank, kNoScoreRank);
    EXPECT_FALSE(f.records.scores.nameEntryActive);
    // The transition key makes no sound of its own.
    EXPECT_EQ(f.log.entries, Effects{kRestart});
}

// A tie ranks below the older entry. The table holds 1000, 900, 800, 700, 600 and so on, so a new
// 700 goes behind the 700 at place 3 and takes place 4, which pushes P4 down to place 5. The A
// that ends the game over screen must not become the first letter of the name.
TEST(Screens, PlacedScoreOpensNameEntryWithoutTypingTheTriggerKey) {
    ScreensFixture f;
    f.fillTable(2);
    f.game.gameMode = 2;
    f.endGame(700, 0.0f);
    const Random before = f.game.random;
    f.screens.onKeyDown('A', 3.5f);
    EXPECT_EQ(f.state.screen, Screen::HighScores);
    EXPECT_TRUE(f.records.scores.nameEntryActive);
    EXPECT_EQ(f.records.scores.scoreRank, 4);
    EXPECT_EQ(f.entry(2, 4).nameText(), "");
    EXPECT_EQ(f.entry(2, 4).score, 700);
    EXPECT_EQ(f.entry(2, 5).nameText(), "P4");
    // The menu track follows; no backdrop or game track is drawn.
    EXPECT_EQ(f.game.random.state, before.state);
    EXPECT_EQ(f.log.entries, Effects{kRestart});
}

// While a name is being typed, the keys that normally browse or leave the table do nothing. The
// first Enter only finishes the name and saves; it takes a second one to leave the screen.
TEST(Screens, NameEntryIgnoresNavigationAndEnterSavesTheTables) {
    ScreensFixture f;
    f.endGame(50, 0.0f);
    f.screens.onKeyDown(kVkSpace, 4.0f);
    ASSERT_TRUE(f.records.scores.nameEntryActive);
    // Drops the music restart logged on leaving the game over screen, so the checks below see only
    // what name entry causes.
    f.log.entries.clear();

    f.type("KU", 5.0f);
    for (int key : {kVkUp, kVkDown, kVkEscape, kVkNumpad0}) {
        f.screens.onKeyDown(key, 5.0f);
    }
    EXPECT_EQ(f.state.screen, Screen::HighScores);
    EXPECT_EQ(f.game.gameMode, 0);
    EXPECT_EQ(f.log.entries, Effects{});
    // Nothing is written while the name is still being typed.
    EXPECT_EQ(f.disk.listing(), "");

    f.screens.onKeyDown(kVkEnter, 6.0f);
    EXPECT_FALSE(f.records.scores.nameEntryActive);
    EXPECT_EQ(f.state.screen, Screen::HighScores);
    EXPECT_EQ(f.log.entries, Effects{kSound});
    // Name and score each take a line ended by CR LF, so the first entry fills 2 + 2 + 2 + 2 = 8
    // characters. The name also shows that none of the four keys above added a letter.
    EXPECT_EQ(f.disk.read(kScoresFile).substr(0, 8), "KU\r\n50\r\n");

    // Now the table browses and leaves as usual.
    f.screens.onKeyDown(kVkEnter, 7.0f);
    EXPECT_EQ(f.state.screen, Screen::MainMenu);
}

// The first onClose comes with no name entry open and must not create a file. The second comes
// halfway through one and saves the letters typed so far, without a sound.
TEST(Screens, ClosingDuringNameEntryKeepsTheNewPlace) {
    ScreensFixture f;
    f.screens.onClose();
    EXPECT_EQ(f.disk.listing(), "");
    f.endGame(80, 0.0f);
    f.screens.onKeyDown(kVkEnter, 4.0f);
    f.type("AB", 5.0f);
    f.screens.onClose();
    EXPECT_EQ(f.disk.read(kScoresFile).substr(0, 8), "AB\r\n80\r\n");
    EXPECT_EQ(f.log.entries, Effects{kRestart});
}

// When the scores could not be read at the start, saving would replace them with a table that
// lacks them. Neither finishing the name nor closing may therefore write the file.
TEST(Screens, UnreadableScoresFileSurvivesANameEntryByteForByte) {
    ScreensFixture f;
    const std::string old = "ANNA\r\n1250\r\n" + std::string(78, '\n');
    f.disk.write(kScoresFile, old);
    f.disk.makeUnreadable(kScoresFile);
    // Loads after the file was made unreadable, because the failed load is what must keep later
    // saves away from it.
    loadRecords(f.records, f.files);
    f.endGame(80, 0.0f);
    f.screens.onKeyDown(kVkEnter, 4.0f);
    f.type("AB", 5.0f);
    f.screens.onKeyDown(kVkEnter, 6.0f);
    f.screens.onClose();
    // The session's place shows on the table, but the file keeps what it held.
    EXPECT_EQ(f.entry(0, 0).nameText(), "AB");
    EXPECT_EQ(f.disk.read(kScoresFile), old);
    // Checked besides the content, since a replacement with identical bytes would go unnoticed
    // above.
    EXPECT_EQ(f.disk.count("replace scores.dat"), 0);
    const std::string said = f.report.str();
    // One line in the report for the whole session: the load, the finished name and the close do
    // not each add their own.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

// Four messages give three log entries: gaining the focus restarts the music, losing it stops it,
// and a completed track starts again. The notification with code 2 is ignored.
TEST(Screens, WindowMessagesDriveTheMusic) {
    ScreensFixture f;
    f.screens.onFocusGained();
    f.screens.onFocusLost();
    f.screens.onMusicNotify(kMusicTrackCompleted);
    f.screens.onMusicNotify(2);
    EXPECT_EQ(f.log.entries, (Effects{kRestart, kStop, kRestart}));
    EXPECT_TRUE(f.screens.onContextMenu());
}

// A restart on the playing screen would draw a game track, so with music off the untouched
// generator shows that none was started. Losing the focus still logs a stop.
TEST(Screens, WithMusicOffNoTrackIsDrawnByFocusOrScreenChanges) {
    ScreensFixture f;
    f.records.options.musicOn = 0;
    f.state.screen = Screen::Playing;
    const Random before = f.game.random;
    f.screens.onFocusGained();
    f.screens.onMusicNotify(kMusicTrackCompleted);
    f.screens.onFocusLost();
    EXPECT_EQ(f.game.random.state, before.state);

    // Starting and abandoning a game draw only their backdrops.
    f.state.screen = Screen::SelectGame;
    f.screens.onKeyDown(kVkEnter, 1.0f);
    f.screens.onKeyDown(kVkEscape, 2.0f);
    f.screens.onKeyDown(kVkEscape, 3.0f);
    // Two backdrops, one for the start and one for the abandoned game. A track draw between them
    // would shift the second and change the final state.
    Random expected = before;
    expected.pick(kBackdrops);
    expected.pick(kBackdrops);
    EXPECT_EQ(f.game.random.state, expected.state);
    // The stop belongs to the lost focus; the three sounds belong to starting, pausing and
    // abandoning.
    EXPECT_EQ(f.log.entries, (Effects{kStop, kSound, kSound, kSound}));
}

// Any value other than 0 counts as on, so 5 and -1 both turn to 0 and only 0 turns to 1. The
// stored option is thus back to 0 or 1 after one toggle. The second number in the file is the
// music option, which stays at 1.
TEST(Screens, BackgroundCommandTogglesAndSavesTheOptions) {
    ScreensFixture f;
    for (auto [before, after] : {std::pair{1, 0}, {0, 1}, {5, 0}, {-1, 0}}) {
        f.records.options.dynamicBackground = before;
        EXPECT_TRUE(f.screens.onCommand(kCommandToggleBackground));
        EXPECT_EQ(f.records.options.dynamicBackground, after);
        EXPECT_EQ(f.disk.read(kOptionsFile), std::to_string(after) + " 1");
    }
    EXPECT_EQ(f.log.entries, Effects{});
}

// The options file holds the background first and the music second. It is written on each toggle,
// so the setting does not depend on a proper close.
TEST(Screens, MusicCommandStopsOrRestartsTheMusicAndSavesTheOptions) {
    ScreensFixture f;
    f.screens.onCommand(kCommandToggleMusic);
    EXPECT_EQ(f.records.options.musicOn, 0);
    EXPECT_EQ(f.disk.read(kOptionsFile), "1 0");
    EXPECT_EQ(f.log.entries, Effects{kStop});

    f.log.entries.clear();
    f.screens.onCommand(kCommandToggleMusic);
    EXPECT_EQ(f.records.options.musicOn, 1);
    EXPECT_EQ(f.disk.read(kOptionsFile), "1 1");
    EXPECT_EQ(f.log.entries, Effects{kRestart});
}

// The return value tells whether the command was handled; false leaves it to the caller. Opening
// the help page saves nothing.
TEST(Screens, HelpCommandOpensTheHelpPageAndOtherCommandsAreNotTheGames) {
    ScreensFixture f;
    EXPECT_TRUE(f.screens.onCommand(kCommandHelp));
    EXPECT_FALSE(f.screens.onCommand(40002));
    EXPECT_FALSE(f.screens.onCommand(40003));
    EXPECT_EQ(f.log.entries, Effects{"open help.htm"});
    EXPECT_EQ(f.disk.listing(), "");
}

// The first part sends key codes below and above the usual range to the screens with selections or
// tables. The second starts from selections that are already out of range, where one Up or Down
// must bring them back inside.
TEST(Screens, StrayKeyCodesAndSelectionsNeverLeaveTheirRange) {
    ScreensFixture f;
    for (Screen screen : {S::MainMenu, S::SelectGame, S::HighScores, S::GameInfo}) {
        f.state.screen = screen;
        for (int key : {-1, 0, 0xFF, 0x10000, kVkUp, kVkDown}) {
            f.screens.onKeyDown(key, 1.0f);
            EXPECT_GE(f.state.menuCursor, 0);
            EXPECT_LT(f.state.menuCursor, kMenuEntries);
            EXPECT_GE(f.game.gameMode, 0);
            EXPECT_LT(f.game.gameMode, kGameModes);
        }
    }
    // The two limits matter because a plain step up from the minimum or down from the maximum
    // would overflow a signed 32-bit integer.
    for (std::int32_t stray :
         {-7, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        for (int key : {kVkUp, kVkDown}) {
            f.state.screen = S::SelectGame;
            f.game.gameMode = stray;
            f.screens.onKeyDown(key, 1.0f);
            EXPECT_GE(f.game.gameMode, 0);
            EXPECT_LT(f.game.gameMode, kGameModes);
            f.state.screen = S::MainMenu;
            f.state.menuCursor = stray;
            f.screens.onKeyDown(key, 1.0f);
            EXPECT_GE(f.state.menuCursor, 0);
            EXPECT_LT(f.state.menuCursor, kMenuEntries);
        }
    }
}

// Only the tracks the real player opens; effects are not of interest here.
class TrackLog final : public SoundDevice {
public:
    // Reports success, as the loading and opening calls below do, so the player goes on to open
    // tracks as it would with a working device.
    bool open() override { return true; }
    bool loadEffect(int, const WaveData&) override { return true; }
    bool playEffect(int) override { return true; }
    void stopMusic() override {}
    void closeMusic() override {}
    bool openMusic(const std::string& fileName) override {
        opened.push_back(fileName);
        return true;
    }
    void playMusic() override {}

    std::vector<std::string> opened;
};

// The screens driving the real music player: which track follows which screen, and which
// draws of the shared generator the music makes.
struct PlayerFixture {
    PlayerFixture() { game.random.seed(777); }

    MemoryFileSystem disk;
    RecordFiles files{disk};
    EffectLog log;
    LoggingShellOpener shell{log};
    LoggingWindow window{log};
    ScreenState state;
    GameState game;
    Records records;
    TrackLog device;
    // The player has to follow later changes of the screen and the music option, and it draws from
    // the same generator as the screens. Those members are therefore declared before it.
    SoundSystem sound{device, state.screen, records.options.musicOn, game.random};
    Screens screens{state, game, records, files, sound, shell, window};
};

// Three openings are expected for four actions: the menu track on focus, a game track on Enter and
// the menu track again on abandoning. The pause with P opens nothing. The generator is copied
// after the focus message, just before the draws being checked.
TEST(Screens, RealPlayerSwitchesBetweenMenuAndGameTracks) {
    PlayerFixture f;
    f.screens.onFocusGained();
    f.state.screen = Screen::SelectGame;
    Random expected = f.game.random;
    f.screens.onKeyDown(kVkEnter, 1.0f);
    const int backdrop = expected.pick(kBackdrops);
    const int track = 1 + expected.pick(3);
    EXPECT_EQ(f.state.backdropIndex, backdrop);
    f.screens.onKeyDown(kVkP, 2.0f);
    f.screens.onKeyDown(kVkEscape, 3.0f);
    EXPECT_EQ(f.device.opened,
              (Effects{"Sound/music_m.mid", "Sound/music_" + std::to_string(track) + ".mid",
                       "Sound/music_m.mid"}));
}

// With music off, the focus and notification messages draw nothing even on the playing screen.
// Leaving a finished game without a score then takes a single draw, for the backdrop.
TEST(Screens, RealPlayerWithMusicOffOpensNothingAndDrawsNothing) {
    PlayerFixture f;
    f.screens.onCommand(kCommandToggleMusic);
    f.state.screen = Screen::Playing;
    const Random before = f.game.random;
    f.screens.onFocusLost();
    f.screens.onFocusGained();
    f.screens.onMusicNotify(kMusicTrackCompleted);
    f.state.screen = Screen::GameOver;
    f.game.gameOverTime = 0.0f;
    f.screens.onKeyDown(kVkEnter, 5.0f);
    EXPECT_EQ(f.state.screen, Screen::MainMenu);
    Random expected = before;
    expected.pick(kBackdrops);
    EXPECT_EQ(f.game.random.state, expected.state);
    EXPECT_EQ(f.device.opened, Effects{});

    // Switched on again, the track of the current screen starts.
    f.screens.onCommand(kCommandToggleMusic);
    EXPECT_EQ(f.device.opened, Effects{"Sound/music_m.mid"});
}

}  // namespace
