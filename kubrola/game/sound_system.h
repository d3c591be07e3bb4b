#pragma once

#include <array>
#include <string>

#include "game/audio.h"
#include "game/random.h"
#include "game/screen_id.h"
#include "game/wave_file.h"

// What the platform does with sound: effect buffers per slot and one music track at a time.
// Implementations never fail loudly; a false result means silence.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Opens the output; false means there is no sound device.
    virtual bool open() = 0;
    virtual bool loadEffect(int slot, const WaveData& wave) = 0;
    // Plays the slot once from its beginning, cutting itself off if it still sounds.
    virtual bool playEffect(int slot) = 0;
    // Stops the track without reporting its end.
    virtual void stopMusic() = 0;
    virtual void closeMusic() = 0;
    virtual bool openMusic(const std::string& fileName) = 0;
    // Plays the open track from its start; its natural end is reported to the window.
    virtual void playMusic() = 0;
};

inline constexpr int kSoundSlots = 6;
inline constexpr int kMenuTrack = 0;
inline constexpr int kGameTracks = 3;

// File of an effect slot (1..6) or a music track (0..3), relative to the working directory.
std::string soundFileName(int slot);
std::string musicFileName(int track);

// The sound bank and music player of the game: effects per slot, and the track that fits
// the current screen while music is on.
class SoundSystem final : public Audio {
public:
    // The screen, the music option and the game's generator (which draws the game tracks)
    // are read at every restart, so they must outlive this object.
    SoundSystem(SoundDevice& device, const Screen& screen, const int& musicOn, Random& random);

    // Opens the device and loads the six effects in slot order.
    void initSound();
    void loadSound(int slot, const std::string& fileName);

    bool playSound(int slot) override;
    void restartMusic() override;
    void stopMusic() override;
    void closeMusic();

    int musicTrack() const { return musicTrack_; }

private:
    SoundDevice& device_;
    const Screen& screen_;
    const int& musicOn_;
    Random& random_;
    bool deviceOpen_ = false;
    std::array<bool, kSoundSlots + 1> loaded_{};
    int musicTrack_ = kMenuTrack;
};
