#pragma once

#include <cstdint>
#include <string>

enum class BeepKind {
    kAsterisk,     // rows removed
    kExclamation,  // game over
};

// What the rules ask of the world outside: painting, sound, dialogs and the clock. The
// window side supplies the real implementation; tests use recording doubles. The base does
// nothing (and reads no clock), so a Game without ports runs headless and deterministic.
class GamePorts {
public:
    virtual ~GamePorts() = default;
    // Redraw the view at once; reload also rebuilds the backdrop cache.
    virtual void Repaint(bool reload) { (void)reload; }
    virtual void Beep(BeepKind kind) { (void)kind; }
    // The New High Score dialog, filled with player 1 or 2, rank (1..10), score, rows, pieces
    // and an empty name. Returns true on OK with the typed name in `name`; false on Cancel.
    virtual bool PromptHighScoreName(int player, int rank, int score, int rows, int pieces,
                                     std::string& name) {
        (void)player, (void)rank, (void)score, (void)rows, (void)pieces, (void)name;
        return false;
    }
    // The modal High Scores dialog.
    virtual void ShowHighScores() {}
    // The time in seconds that seeds the piece generator once, at construction.
    virtual int64_t NowSeconds() { return 0; }

    // The shared instance that does nothing.
    static GamePorts& Silent();
};
