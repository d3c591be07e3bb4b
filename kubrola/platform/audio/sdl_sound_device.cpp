/*
 * Plays sound effects and one music track at a time through SDL_mixer. After open has started the
 * audio, loadEffect converts PCM samples to the output format for a numbered slot, and playEffect
 * plays them on the mixer channel of the same number. openMusic loads a track and playMusic starts
 * it; its end comes back through onMusicFinished to the handler, with playing_ telling a finished
 * track from a stopped one. Until open succeeds, loading and playing do nothing or return false.
 * The mixer is global, so g_device lets one device at a time hold it.
 */
#include "platform/audio/sdl_sound_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>
#include <fstream>

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChunk = 1024;
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                   "/usr/share/sounds/sf2/default-GM.sf2"};

// The mixer has one music hook and no user pointer; there is only ever one device.
SdlSoundDevice* g_device = nullptr;

// Tries to open the file, so one that cannot be read counts as missing.
bool fileExists(const char* path) {
    return std::ifstream(path).good();
}

// PCM of 8 bits is unsigned and of 16 bits signed little-endian, as in WAV files. 0 marks any
// other depth, which loadEffect refuses.
SDL_AudioFormat sourceFormat(const PcmFormat& format) {
    if (format.bitsPerSample == 8) {
        return AUDIO_U8;
    }
    if (format.bitsPerSample == 16) {
        return AUDIO_S16LSB;
    }
    return 0;
}

}  // namespace

// Slots count from 1, so entry 0 is left unused: 8 slots make 9 entries. Zero or a negative count
// leaves that entry alone, and no slot is valid.
SdlSoundDevice::SdlSoundDevice(int effectSlots)
    : effects_(static_cast<std::size_t>(effectSlots > 0 ? effectSlots + 1 : 1)) {}

SdlSoundDevice::~SdlSoundDevice() {
    // A device that never opened must leave the mixer and g_device alone, as another one may hold
    // them.
    if (!open_) {
        return;
    }
    // Unhooked first, so that halting the music below does not call the handler of an object being
    // destroyed.
    Mix_HookMusicFinished(nullptr);
    closeMusic();
    Mix_HaltChannel(-1);
    releaseEffects();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device = nullptr;
}

void SdlSoundDevice::setTrackEndHandler(std::function<void(bool completed)> handler) {
    trackEnd_ = std::move(handler);
}

bool SdlSoundDevice::open() {
    // A second call on the open device returns true; a call while another device holds the mixer
    // returns false.
    if (open_ || g_device != nullptr) {
        return open_;
    }
    // SDL would turn SIGTERM and SIGINT into quit events that nobody reads; the application
    // kit closes the game on them instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kOutputRate, MIX_DEFAULT_FORMAT, 2, kOutputChunk) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Missing MIDI support or a missing sound font does not fail the open, since effects need
    // neither.
    Mix_Init(MIX_INIT_MID);
    for (const char* font : kSoundFonts) {
        if (fileExists(font)) {
            Mix_SetSoundFonts(font);
            break;
        }
    }
    // loadEffect converts to the format read back here.
    Mix_QuerySpec(&outputRate_, &outputFormat_, &outputChannels_);
    // One channel per slot, so replaying a slot cuts off only its own sound.
    Mix_AllocateChannels(static_cast<int>(effects_.size()));
    // Set before the hook is installed, because the hook finds its device through it.
    g_device = this;
    Mix_HookMusicFinished(&SdlSoundDevice::onMusicFinished);
    open_ = true;
    return true;
}

bool SdlSoundDevice::loadEffect(int slot, const PcmFormat& format,
                                const std::vector<std::uint8_t>& samples) {
    if (!open_ || !inSlotRange(slot) || format.channels < 1 || format.channels > 2 ||
        format.samplesPerSecond <= 0 || sourceFormat(format) == 0) {
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, sourceFormat(format), Uint8(format.channels),
                          format.samplesPerSecond, outputFormat_, Uint8(outputChannels_),
                          outputRate_) < 0) {
        return false;
    }
    std::size_t frameBytes = std::size_t(format.channels) * std::size_t(format.bitsPerSample / 8);
    // Drops an incomplete frame at the end: 16-bit stereo has 4 bytes a frame, so 1003 bytes
    // become 1000.
    std::size_t length = samples.size() - samples.size() % frameBytes;
    if (length == 0) {
        return false;
    }
    Effect& effect = effects_[std::size_t(slot)];
    // The old chunk points into effect.converted, so it must go before that buffer is refilled. If
    // a later step fails, the slot stays empty.
    if (effect.chunk != nullptr) {
        Mix_FreeChunk(effect.chunk);
        effect.chunk = nullptr;
    }
    // SDL converts in place and may need more room than the source takes; len_mult is the factor
    // to allow for.
    effect.converted.assign(length * std::size_t(cvt.len_mult), 0);
    std::memcpy(effect.converted.data(), samples.data(), length);
    cvt.buf = effect.converted.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        return false;
    }
    effect.chunk = Mix_QuickLoad_RAW(effect.converted.data(), Uint32(cvt.len_cvt));
    return effect.chunk != nullptr;
}

bool SdlSoundDevice::playEffect(int slot) {
    if (!open_ || !inSlotRange(slot) || effects_[std::size_t(slot)].chunk == nullptr) {
        return false;
    }
    // The loop count 0 plays the sound once. The mixer returns the channel used, or -1 on failure.
    return Mix_PlayChannel(slot, effects_[std::size_t(slot)].chunk, 0) == slot;
}

void SdlSoundDevice::stopMusic() {
    // Cleared before the halt, which itself runs the finished hook, so the handler is told false.
    playing_ = false;
    if (open_) {
        Mix_HaltMusic();
    }
}

void SdlSoundDevice::closeMusic() {
    stopMusic();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

bool SdlSoundDevice::openMusic(const std::string& fileName) {
    if (!open_) {
        return false;
    }
    // The previous track is freed before the load, so a failed load leaves no music open.
    closeMusic();
    music_ = Mix_LoadMUS(fileName.c_str());
    return music_ != nullptr;
}

void SdlSoundDevice::playMusic() {
    if (!open_ || music_ == nullptr) {
        return;
    }
    // Set before the start, so that even a track ending at once is reported as completed.
    playing_ = true;
    if (Mix_PlayMusic(music_, 0) != 0) {
        playing_ = false;
    }
}

void SdlSoundDevice::onMusicFinished() {
    SdlSoundDevice* device = g_device;
    if (device == nullptr || !device->trackEnd_) {
        return;
    }
    // The exchange reads and clears the flag in one step, so one start is reported as completed at
    // most once. A track that ends by itself brings this call on the mixer's audio thread.
    device->trackEnd_(device->playing_.exchange(false));
}

bool SdlSoundDevice::inSlotRange(int slot) const {
    return slot >= 1 && static_cast<std::size_t>(slot) < effects_.size();
}

void SdlSoundDevice::releaseEffects() {
    for (Effect& effect : effects_) {
        if (effect.chunk != nullptr) {
            // Frees the chunk but not its samples, which belong to effect.converted.
            Mix_FreeChunk(effect.chunk);
            effect.chunk = nullptr;
        }
    }
}
