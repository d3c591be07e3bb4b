#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// How the samples of an effect are laid out: uncompressed PCM, 8-bit unsigned or 16-bit signed
// little-endian, one or two channels interleaved.
struct PcmFormat {
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;
};

// Effects and MIDI music through SDL_mixer: one effect per slot 1..`effectSlots`, each on a
// channel of its own, and one track at a time. With no audio device everything is silent.
// The end of a track is reported through the handler given to `setTrackEndHandler`, called
// on SDL's audio thread: it must only post to the window's thread.
class SdlSoundDevice final {
public:
    explicit SdlSoundDevice(int effectSlots);
    ~SdlSoundDevice();
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    // `completed` is true for a track that played to its end, false for a stopped or
    // replaced one.
    void setTrackEndHandler(std::function<void(bool completed)> handler);

    // Opens the output; false means there is no sound device.
    bool open();
    // Converts the samples to the output format and keeps them in the slot; false for a slot
    // out of range, a layout the mixer does not take or no samples.
    bool loadEffect(int slot, const PcmFormat& format, const std::vector<std::uint8_t>& samples);
    // Plays the slot once from its beginning, cutting itself off if it still sounds.
    bool playEffect(int slot);
    // Stops the track without reporting a natural end.
    void stopMusic();
    void closeMusic();
    bool openMusic(const std::string& fileName);
    // Plays the open track once from its start.
    void playMusic();

    bool isOpen() const { return open_; }

private:
    struct Effect {
        std::vector<std::uint8_t> converted;
        Mix_Chunk* chunk = nullptr;
    };
    static void onMusicFinished();
    bool inSlotRange(int slot) const;
    void releaseEffects();

    bool open_ = false;
    std::vector<Effect> effects_;  // index 0 is never used
    Mix_Music* music_ = nullptr;
    std::function<void(bool)> trackEnd_;
    // Set while a track plays on its own; a deliberate stop clears it first, so the
    // finished-hook can tell a natural end from a stop.
    std::atomic<bool> playing_{false};
    int outputRate_ = 0;
    unsigned short outputFormat_ = 0;
    int outputChannels_ = 0;
};
