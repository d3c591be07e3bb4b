/*
 * Adapts the SDL sound device to the game's SoundDevice interface and puts the game's SoundSystem
 * on top of it. Calls go from SdlGameAudio through the sound system to the port and the mixer; the
 * end of a track travels back through the trackEnded callback as a message code.
 */
#include "shell/game_audio.h"

#include <utility>

#include "game/message_ids.h"
#include "platform/audio/sdl_sound_device.h"

namespace {

// The game's sound port over the SDL mixer.
class SdlSoundPort final : public SoundDevice {
public:
    explicit SdlSoundPort(std::function<void(int)> trackEnded) : mixer_(kSoundSlots) {
        // The handler owns the moved callback, and an empty one is skipped, because calling an
        // empty std::function throws.
        mixer_.setTrackEndHandler([ended = std::move(trackEnded)](bool completed) {
            if (ended) {
                ended(completed ? kMusicTrackCompleted : kMusicTrackStopped);
            }
        });
    }

    bool open() override { return mixer_.open(); }
    bool loadEffect(int slot, const WaveData& wave) override {
        // The format tag is tested first, so a wave that is not PCM returns false without reaching
        // the mixer.
        return wave.formatTag == kWaveFormatPcm &&
               mixer_.loadEffect(slot, {wave.channels, wave.samplesPerSecond, wave.bitsPerSample},
                                 wave.samples);
    }
    bool playEffect(int slot) override { return mixer_.playEffect(slot); }
    void stopMusic() override { mixer_.stopMusic(); }
    void closeMusic() override { mixer_.closeMusic(); }
    bool openMusic(const std::string& fileName) override { return mixer_.openMusic(fileName); }
    void playMusic() override { mixer_.playMusic(); }

private:
    SdlSoundDevice mixer_;
};

class SdlGameAudio final : public GameAudio {
public:
    SdlGameAudio(const Screen& screen, const int& musicOn, Random& random,
                 std::function<void(int)> trackEnded)
        : port_(std::move(trackEnded)), sounds_(port_, screen, musicOn, random) {}

    Audio& audio() override { return sounds_; }
    void initSound() override { sounds_.initSound(); }
    void closeMusic() override { sounds_.closeMusic(); }

private:
    // Must stay declared before sounds_, which is constructed with a reference to it and has to be
    // destroyed first.
    SdlSoundPort port_;
    SoundSystem sounds_;
};

}  // namespace

std::unique_ptr<SoundDevice> createSdlSoundPort(std::function<void(int)> trackEnded) {
    return std::make_unique<SdlSoundPort>(std::move(trackEnded));
}

std::unique_ptr<GameAudio> createGameAudio(const Screen& screen, const int& musicOn, Random& random,
                                           std::function<void(int)> trackEnded) {
    return std::make_unique<SdlGameAudio>(screen, musicOn, random, std::move(trackEnded));
}
