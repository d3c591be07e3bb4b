#include "shell/game_audio.h"

#include <utility>

#include "game/sound_system.h"
#include "platform/audio/sdl_sound_device.h"

namespace {

class SdlGameAudio final : public GameAudio {
public:
    SdlGameAudio(const Screen& screen, const int& musicOn, Random& random,
                 std::function<void(int)> trackEnded)
        : sounds_(device_, screen, musicOn, random) {
        device_.setTrackEndHandler(std::move(trackEnded));
    }

    Audio& audio() override { return sounds_; }
    void initSound() override { sounds_.initSound(); }
    void closeMusic() override { sounds_.closeMusic(); }

private:
    SdlSoundDevice device_;
    SoundSystem sounds_;
};

}  // namespace

std::unique_ptr<GameAudio> createGameAudio(const Screen& screen, const int& musicOn, Random& random,
                                           std::function<void(int)> trackEnded) {
    return std::make_unique<SdlGameAudio>(screen, musicOn, random, std::move(trackEnded));
}
