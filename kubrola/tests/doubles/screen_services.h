#pragma once

#include <string>
#include <vector>

#include "game/audio.h"
#include "game/random.h"
#include "game/screens.h"
#include "game/shell_open.h"

// Outside effects of the screens, written to one log in the order they happen, so a test can
// compare a whole sequence: "sound 1", "music restart", "music stop", "open help.htm", "close".
struct EffectLog {
    std::vector<std::string> entries;
};

// Records every call. Like the real player, a restart draws a track from the game's
// generator on the game screens (when given one), so tests can see the order of draws.
class LoggingAudio final : public Audio {
public:
    explicit LoggingAudio(EffectLog& log) : log_(log) {}

    void drawTracksFrom(Random& random, const ScreenState& screens) {
        random_ = &random;
        screens_ = &screens;
    }

    bool playSound(int slot) override {
        log_.entries.push_back("sound " + std::to_string(slot));
        return true;
    }
    void restartMusic() override {
        log_.entries.push_back("music restart");
        if (random_ != nullptr && isGameScreen(screens_->screen)) {
            lastTrack = 1 + random_->pick(3);
        }
    }
    void stopMusic() override { log_.entries.push_back("music stop"); }

    int lastTrack = 0;

private:
    static bool isGameScreen(Screen screen) {
        return screen == Screen::Playing || screen == Screen::Paused || screen == Screen::GameOver;
    }

    EffectLog& log_;
    Random* random_ = nullptr;
    const ScreenState* screens_ = nullptr;
};

class LoggingShellOpener final : public ShellOpener {
public:
    explicit LoggingShellOpener(EffectLog& log) : log_(log) {}
    void open(const std::string& file) override { log_.entries.push_back("open " + file); }

private:
    EffectLog& log_;
};

class LoggingWindow final : public WindowControl {
public:
    explicit LoggingWindow(EffectLog& log) : log_(log) {}
    void requestClose() override { log_.entries.push_back("close"); }

private:
    EffectLog& log_;
};
