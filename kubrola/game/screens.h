#pragma once

#include <cstdint>

#include "game/audio.h"
#include "game/game_state.h"
#include "game/message_ids.h"
#include "game/records.h"
#include "game/screen_id.h"
#include "game/shell_open.h"

inline constexpr int kMenuNewGame = 0;
inline constexpr int kMenuHighScores = 1;
inline constexpr int kMenuGameInfo = 2;
inline constexpr int kMenuExit = 3;
inline constexpr int kMenuEntries = 4;
inline constexpr int kBackdrops = 3;
// Keys on the game-over screen are ignored until this much clock time has passed, so a key
// still held from play cannot skip the result.
inline constexpr float kGameOverLockSeconds = 3.0f;
inline constexpr char kHelpFile[] = "help.htm";

// Which screen shows and the two selections the scene draws.
struct ScreenState {
    Screen screen = Screen::MainMenu;
    std::int32_t menuCursor = kMenuNewGame;
    std::int32_t backdropIndex = 0;  // 0..kBackdrops-1
};

// The one request the screens make of the window.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    // Posts a close request; the shell ends the program from its close handling.
    virtual void requestClose() = 0;
};

// The screen state machine: every key on every screen, the game's menu commands and the window
// messages it handles before the shell. It refers to records owned by the application; all of
// them must outlive it. Every handler runs on the window's thread between frames.
class Screens {
public:
    Screens(ScreenState& state, GameState& game, Records& records, const RecordFiles& files,
            Audio& audio, ShellOpener& shell, WindowControl& window);

    // Start-up: draws the first backdrop from the game's generator.
    void init();

    // One key-down message (auto-repeats included) by virtual-key code; `now` is the
    // application clock of the last frame.
    void onKeyDown(int virtualKey, float now);
    // One window-menu command; false for ids that are not the game's.
    bool onCommand(int commandId);

    void onFocusGained();
    void onFocusLost();
    // The music device's end-of-play notice with its code.
    void onMusicNotify(int code);
    // Right button: handled here and not passed on, so no pop-up menu shows. Always true.
    bool onContextMenu() { return true; }
    // The window is closing: a place still being named is saved with the name typed so far,
    // so closing the window does not throw the new record away.
    void onClose();

private:
    void onMainMenuKey(int virtualKey);
    void onSelectGameKey(int virtualKey, float now);
    void onPlayingKey(int virtualKey, float now);
    void onPausedKey(int virtualKey, float now);
    void onGameOverKey(float now);
    void onHighScoresKey(int virtualKey);
    void onGameInfoKey(int virtualKey);

    void startNewGame(float now);
    void backToMainMenu();
    void restartMusic();

    ScreenState& state_;
    GameState& game_;
    Records& records_;
    const RecordFiles& files_;
    Audio& audio_;
    ShellOpener& shell_;
    WindowControl& window_;
};
