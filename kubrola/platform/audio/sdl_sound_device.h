#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/sound_system.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// Effects and MIDI music through SDL_mixer. With no audio device everything is silent.
// The end of a track is reported through the handler given to `setTrackEndHandler`, called
// on SDL's audio thread: it must only post to the window's thread.
class SdlSoundDevice final : public SoundDevice {
public:
    // Code for a track that played to its end; any other code is a stopped or replaced one.
    static constexpr int kTrackCompleted = 1;
    static constexpr int kTrackAborted = 2;

    SdlSoundDevice();
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    void setTrackEndHandler(std::function<void(int code)> handler);

    bool open() override;
    bool loadEffect(int slot, const WaveData& wave) override;
    bool playEffect(int slot) override;
    void stopMusic() override;
    void closeMusic() override;
    bool openMusic(const std::string& fileName) override;
    void playMusic() override;

    bool isOpen() const { return open_; }

private:
    struct Effect {
        std::vector<std::uint8_t> converted;
        Mix_Chunk* chunk = nullptr;
    };
    static void onMusicFinished();
    void releaseEffects();

    bool open_ = false;
    std::array<Effect, kSoundSlots + 1> effects_{};
    Mix_Music* music_ = nullptr;
    std::function<void(int)> trackEnd_;
    // Set while a track plays on its own; a deliberate stop clears it first, so the
    // finished-hook can tell a natural end from a stop.
    std::atomic<bool> playing_{false};
    int outputRate_ = 0;
    unsigned short outputFormat_ = 0;
    int outputChannels_ = 0;
};
