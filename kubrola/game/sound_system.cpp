/*
 * Maps effect slots and music tracks to files under Sound/ and passes loading and playback on to a
 * SoundDevice. initSound has to run before playSound can succeed, because it opens the device and
 * sets the per-slot loaded flags that playSound checks. The screen and the music option are
 * references read inside restartMusic, so a change to either is heard only after the next restart.
 */
#include "game/sound_system.h"

namespace {

bool isGameScreen(Screen screen) {
    return screen == Screen::Playing || screen == Screen::Paused || screen == Screen::GameOver;
}

}  // namespace

std::string soundFileName(int slot) {
    // The empty entry at index 0 lets slot numbers 1 to 6 index the table directly.
    static const char* const kNames[kSoundSlots + 1] = {
        "", "action.wav", "fill.wav", "fall.wav", "gameover.wav", "bonus.wav", "getbonus.wav"};
    if (slot < 1 || slot > kSoundSlots) {
        return {};
    }
    return std::string("Sound/") + kNames[slot];
}

std::string musicFileName(int track) {
    if (track == kMenuTrack) {
        return "Sound/music_m.mid";
    }
    return "Sound/music_" + std::to_string(track) + ".mid";
}

SoundSystem::SoundSystem(SoundDevice& device, const Screen& screen, const int& musicOn,
                         Random& random)
    : device_(device), screen_(screen), musicOn_(musicOn), random_(random) {}

void SoundSystem::initSound() {
    deviceOpen_ = device_.open();
    for (int slot = 1; slot <= kSoundSlots; ++slot) {
        loadSound(slot, soundFileName(slot));
    }
}

void SoundSystem::loadSound(int slot, const std::string& fileName) {
    if (!deviceOpen_ || slot < 1 || slot > kSoundSlots) {
        return;
    }
    std::optional<WaveData> wave = readWaveFile(fileName);
    // A file that does not parse never reaches the device; reloading a slot unsuccessfully also
    // clears its flag, which silences it.
    loaded_[std::size_t(slot)] = wave && device_.loadEffect(slot, *wave);
}

bool SoundSystem::playSound(int slot) {
    if (slot < 1 || slot > kSoundSlots || !loaded_[std::size_t(slot)]) {
        return false;
    }
    return device_.playEffect(slot);
}

void SoundSystem::restartMusic() {
    // With music off not even the track is drawn, so the game's random sequence is untouched.
    if (musicOn_ == 0) {
        return;
    }
    device_.stopMusic();
    device_.closeMusic();
    // Adding 1 keeps game tracks apart from track 0, the menu music: a pick of 2 opens
    // music_3.mid.
    musicTrack_ = isGameScreen(screen_) ? 1 + random_.pick(kGameTracks) : kMenuTrack;
    // A track that fails to open stays silent until the next restart.
    if (device_.openMusic(musicFileName(musicTrack_))) {
        device_.playMusic();
    }
}

void SoundSystem::stopMusic() {
    device_.stopMusic();
}

void SoundSystem::closeMusic() {
    device_.closeMusic();
}
