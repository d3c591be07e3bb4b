#include "shell/game_audio.h"

#include <gtest/gtest.h>

#include "game/audio.h"

namespace {

WaveData beep(int formatTag) {
    WaveData wave;
    wave.formatTag = formatTag;
    wave.channels = 1;
    wave.samplesPerSecond = 11025;
    wave.bitsPerSample = 8;
    wave.samples.assign(2000, 128);
    return wave;
}

// The mixer takes raw samples; a compressed WAVE read as if it were PCM would play as noise.
TEST(SdlSoundPort, PlaysPcmEffectsAndKeepsCompressedOnesSilent) {
    auto port = createSdlSoundPort({});
    ASSERT_TRUE(port->open()) << "the dummy audio driver always opens";
    EXPECT_TRUE(port->loadEffect(kSoundAction, beep(kWaveFormatPcm)));
    EXPECT_TRUE(port->playEffect(kSoundAction));
    constexpr int kAdpcm = 2;
    EXPECT_FALSE(port->loadEffect(kSoundFill, beep(kAdpcm)));
    EXPECT_FALSE(port->playEffect(kSoundFill));
    // Every slot of the game has its own channel, and none beyond.
    EXPECT_TRUE(port->loadEffect(kSoundGetBonus, beep(kWaveFormatPcm)));
    EXPECT_FALSE(port->loadEffect(kSoundSlots + 1, beep(kWaveFormatPcm)));
}

}  // namespace
