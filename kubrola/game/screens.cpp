/*
 * Turns keys, menu commands, focus changes, music notifications and closing into changes of the
 * screen, the game and the records. onKeyDown passes each key to the handler of the screen that
 * shows at that moment; the handler may switch screens, which takes effect from the next key.
 * Backdrops, game tracks and pieces draw from one generator, so the order and number of draws
 * matter. gameMode is shared too: it selects the mode to play and the score table to show or name
 * in.
 */
#include "game/screens.h"

#include "game/progress.h"
#include "vocabulary/virtual_key_codes.h"

namespace {

// Steps a selection by one with wrap-around, for the menu cursor and the game mode.
// A stray value outside 0..count-1 comes back into range instead of overflowing.
std::int32_t stepWrapped(std::int32_t value, int delta, int count) {
    // The remainder keeps the sign of the dividend: 0 - 1 with count 3 gives -1, and adding 3
    // makes it 2.
    const std::int64_t next = (std::int64_t{value} + delta) % count;
    return static_cast<std::int32_t>(next < 0 ? next + count : next);
}

// Zero means the key is neither Up nor Down, and callers go on to test other keys.
int menuStep(int virtualKey) {
    if (virtualKey == kVkDown) {
        return 1;
    }
    return virtualKey == kVkUp ? -1 : 0;
}

bool isEnterOrEscape(int virtualKey) {
    return virtualKey == kVkEnter || virtualKey == kVkEscape;
}

// Any non-zero value counts as on, so a loaded 5 becomes 0 and then 1.
std::int32_t toggled(std::int32_t option) {
    return option == 0 ? 1 : 0;
}

}  // namespace

Screens::Screens(ScreenState& state, GameState& game, Records& records, const RecordFiles& files,
                 Audio& audio, ShellOpener& shell, WindowControl& window)
    : state_(state),
      game_(game),
      records_(records),
      files_(files),
      audio_(audio),
      shell_(shell),
      window_(window) {}

void Screens::init() {
    // The generator must be seeded before this, or the first backdrop would be the same in every
    // run.
    state_.backdropIndex = game_.random.pick(kBackdrops);
}

void Screens::onKeyDown(int virtualKey, float now) {
    switch (state_.screen) {
        case Screen::MainMenu:
            onMainMenuKey(virtualKey);
            break;
        case Screen::SelectGame:
            onSelectGameKey(virtualKey, now);
            break;
        case Screen::Playing:
            onPlayingKey(virtualKey, now);
            break;
        case Screen::Paused:
            onPausedKey(virtualKey, now);
            break;
        case Screen::GameOver:
            onGameOverKey(now);
            break;
        case Screen::HighScores:
            onHighScoresKey(virtualKey);
            break;
        case Screen::GameInfo:
            onGameInfoKey(virtualKey);
            break;
    }
}

void Screens::onMainMenuKey(int virtualKey) {
    if (const int step = menuStep(virtualKey); step != 0) {
        audio_.playSound(kSoundAction);
        state_.menuCursor = stepWrapped(state_.menuCursor, step, kMenuEntries);
    } else if (virtualKey == kVkEscape) {
        // Only marks the exit entry; a second key (Enter) leaves.
        audio_.playSound(kSoundAction);
        state_.menuCursor = kMenuExit;
    } else if (virtualKey == kVkEnter) {
        audio_.playSound(kSoundAction);
        switch (state_.menuCursor) {
            case kMenuNewGame:
                // Browsing the high scores moves gameMode as well, so the selection is put back to
                // the first mode here.
                game_.gameMode = 0;
                state_.screen = Screen::SelectGame;
                break;
            case kMenuHighScores:
                state_.screen = Screen::HighScores;
                break;
            case kMenuGameInfo:
                state_.screen = Screen::GameInfo;
                break;
            default:
                window_.requestClose();
                break;
        }
    }
}

void Screens::onSelectGameKey(int virtualKey, float now) {
    if (const int step = menuStep(virtualKey); step != 0) {
        audio_.playSound(kSoundAction);
        game_.gameMode = stepWrapped(game_.gameMode, step, kGameModes);
    } else if (virtualKey == kVkEnter) {
        startNewGame(now);
    } else if (virtualKey == kVkEscape) {
        audio_.playSound(kSoundAction);
        state_.screen = Screen::MainMenu;
    }
}

void Screens::onPlayingKey(int virtualKey, float now) {
    const bool turns = virtualKey == kVkUp || virtualKey == kVkClear || virtualKey == kVkNumpad5;
    if (turns && game_.well.pieceFalling) {
        game_.well.rotate();
    } else if (virtualKey == kVkSpace && game_.well.pieceFalling) {
        // Only raises a flag; no row is dropped while the key is handled.
        game_.hardDrop = true;
    } else if (virtualKey == kVkEscape || virtualKey == kVkP) {
        audio_.playSound(kSoundAction);
        state_.screen = Screen::Paused;
        pauseGame(game_, now);
    }
}

void Screens::onPausedKey(int virtualKey, float now) {
    if (virtualKey == kVkEnter) {
        audio_.playSound(kSoundAction);
        state_.screen = Screen::Playing;
        // Needs the same clock as pauseGame: paused at 40 and resumed at 55, the game start moves
        // on by 15.
        resumeGame(game_, now);
    } else if (virtualKey == kVkEscape) {
        // Abandoned: the score is not offered to the table.
        audio_.playSound(kSoundAction);
        backToMainMenu();
    }
}

void Screens::onGameOverKey(float now) {
    // Any key leaves this screen, but only after the lock time, so keys still being hit when the
    // game ends do not skip it. The negated test also ignores the key if the difference is not a
    // number.
    if (!(now - game_.gameOverTime > kGameOverLockSeconds)) {
        return;
    }
    ScoreBoard& board = records_.scores;
    const int rank = findScoreRank(board, game_.gameMode, game_.score);
    if (rank == kNoScoreRank) {
        board.scoreRank = kNoScoreRank;
        backToMainMenu();
        return;
    }
    // gameMode must still be the mode just played, as it picks the table here and again for each
    // key of the name entry.
    insertScore(board, game_.gameMode, game_.score, rank);
    state_.screen = Screen::HighScores;
    restartMusic();
}

void Screens::onHighScoresKey(int virtualKey) {
    ScoreBoard& board = records_.scores;
    if (board.nameEntryActive) {
        if (editName(board, game_.gameMode, virtualKey) == NameEdit::Confirmed) {
            audio_.playSound(kSoundAction);
            files_.saveScores(board);
        }
        // Returning here keeps Up and Down from changing gameMode during name entry, which would
        // move the edit to another table. Escape does not leave either; Enter ends the entry.
        return;
    }
    if (const int step = menuStep(virtualKey); step != 0) {
        audio_.playSound(kSoundAction);
        game_.gameMode = stepWrapped(game_.gameMode, step, kGameModes);
    } else if (isEnterOrEscape(virtualKey)) {
        audio_.playSound(kSoundAction);
        state_.screen = Screen::MainMenu;
    }
}

void Screens::onGameInfoKey(int virtualKey) {
    if (isEnterOrEscape(virtualKey)) {
        audio_.playSound(kSoundAction);
        state_.screen = Screen::MainMenu;
    }
}

// The draws of the generator come in a fixed order: backdrop, then the game track.
void Screens::startNewGame(float now) {
    audio_.playSound(kSoundAction);
    state_.screen = Screen::Playing;
    state_.backdropIndex = game_.random.pick(kBackdrops);
    restartMusic();
    startGame(game_, now);
}

// For leaving a game, with a new backdrop and track. The other screens return by setting the
// screen alone, so their backdrop and music run on.
void Screens::backToMainMenu() {
    state_.screen = Screen::MainMenu;
    state_.backdropIndex = game_.random.pick(kBackdrops);
    restartMusic();
}

// The player draws a game track from the shared generator, so with music off it must not be
// asked at all: the sequence of pieces then depends on nothing but the game.
void Screens::restartMusic() {
    if (records_.options.musicOn != 0) {
        audio_.restartMusic();
    }
}

bool Screens::onCommand(int commandId) {
    Options& options = records_.options;
    switch (commandId) {
        case kCommandToggleBackground:
            options.dynamicBackground = toggled(options.dynamicBackground);
            files_.saveOptions(options);
            return true;
        case kCommandToggleMusic:
            options.musicOn = toggled(options.musicOn);
            // The option is already flipped, so this starts music when it was switched on and does
            // nothing when it was switched off; the stop below covers that case.
            restartMusic();
            if (options.musicOn == 0) {
                audio_.stopMusic();
            }
            files_.saveOptions(options);
            return true;
        case kCommandHelp:
            shell_.open(kHelpFile);
            return true;
        default:
            return false;
    }
}

void Screens::onFocusGained() {
    restartMusic();
}

void Screens::onFocusLost() {
    audio_.stopMusic();
}

void Screens::onClose() {
    // Closing during name entry saves the score with the name typed so far. Otherwise there is
    // nothing to save, since Enter has already written the tables.
    if (records_.scores.nameEntryActive) {
        files_.saveScores(records_.scores);
    }
}

void Screens::onMusicNotify(int code) {
    // This keeps music going from track to track; other codes are ignored, and with music off
    // restartMusic does nothing.
    if (code == kMusicTrackCompleted) {
        restartMusic();
    }
}
