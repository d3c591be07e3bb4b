#pragma once

#include <functional>
#include <memory>

#include "game/audio.h"
#include "game/random.h"
#include "game/screen_id.h"
#include "game/sound_system.h"

// The game's sound as the application drives it: the rules play through audio(), start-up
// opens the device and loads the effects, clean-up closes the music.
class GameAudio {
public:
    virtual ~GameAudio() = default;
    virtual Audio& audio() = 0;
    virtual void initSound() = 0;
    virtual void closeMusic() = 0;
};

// The game's sound port over SDL_mixer: PCM effects per slot and MIDI music. `trackEnded` gets
// kMusicTrackCompleted or kMusicTrackStopped on the audio thread; it may only post to the window.
std::unique_ptr<SoundDevice> createSdlSoundPort(std::function<void(int)> trackEnded);

// The one place the real sound is made: SDL_mixer effects and MIDI music. The screen, music
// option and generator are read at every restart and must outlive the result. `trackEnded`
// is called on the audio thread with the end-of-track code; it may only post to the window.
std::unique_ptr<GameAudio> createGameAudio(const Screen& screen, const int& musicOn, Random& random,
                                           std::function<void(int)> trackEnded);
