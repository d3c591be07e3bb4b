/*
 * Checks which calls SoundSystem makes on its SoundDevice for a given screen, music option and
 * random state, using a fake device that logs requests instead of playing them. The tests change
 * the screen after construction and inspect the generator afterwards, so SoundSystem has to work
 * on the caller's own variables. Effect tests run inside a temporary working folder because sound
 * files are found by relative path; music tests need no files, since the fake decides whether a
 * track opens.
 */
#include "game/sound_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Records what the sound system asks of the platform.
class RecordingSoundDevice : public SoundDevice {
public:
    // These two switches simulate a device or a track that fails to open; tests may flip them
    // between calls.
    bool opens = true;
    bool tracksOpen = true;
    std::vector<std::string> calls;
    // Kept apart from calls, so that loading does not disturb the expected order of playback
    // requests.
    std::vector<int> loadedSlots;
    bool open() override { return opens; }
    // Accepts whatever it is given, so a slot absent from the list was never offered by the sound
    // system.
    bool loadEffect(int slot, const WaveData&) override {
        loadedSlots.push_back(slot);
        return true;
    }
    bool playEffect(int slot) override {
        calls.push_back("effect " + std::to_string(slot));
        return true;
    }
    void stopMusic() override { calls.push_back("stop"); }
    void closeMusic() override { calls.push_back("close"); }
    bool openMusic(const std::string& file) override {
        // Logged even when the open is refused, so a failed track shows as an "open" with no
        // "play" after it.
        calls.push_back("open " + file);
        return tracksOpen;
    }
    void playMusic() override { calls.push_back("play"); }
};

// A working folder with a "Sound" folder holding valid effects for the given slots.
class SoundFolder : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests running at the same time out of each
        // other's folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("kubrola-sound-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "Sound");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, so the process is not left in a working directory
        // that no longer exists.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    static void writeWave(const std::string& file) {
        // A 48-byte file: the RIFF size 40 is 4 for "WAVE", 24 for the format chunk and 12 for the
        // data chunk. It holds two mono 16-bit samples at 22050 Hz.
        const unsigned char bytes[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                       'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                       0x22, 0x56, 0,   0,   0x44, 0xac, 0, 0, 2,   0,   16,  0,
                                       'd',  'a',  't', 'a', 4,    0,    0, 0, 1,   2,   3,   4};
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    std::filesystem::path dir_, old_;
};

TEST_F(SoundFolder, MissingEffectSilencesOnlyItsOwnSlot) {
    // Starts at 2 so that slot 1 alone has no file.
    for (int slot = 2; slot <= kSoundSlots; ++slot) {
        writeWave(soundFileName(slot));
    }
    RecordingSoundDevice device;
    Screen screen = Screen::MainMenu;
    int musicOn = 1;
    Random random;
    SoundSystem sound(device, screen, musicOn, random);
    sound.initSound();
    EXPECT_EQ(device.loadedSlots, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_FALSE(sound.playSound(kSoundAction));
    EXPECT_TRUE(sound.playSound(kSoundFall));
    EXPECT_FALSE(sound.playSound(0));
    EXPECT_FALSE(sound.playSound(7));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"effect 3"}));
}

TEST_F(SoundFolder, NoDeviceMeansNoEffectLoads) {
    writeWave(soundFileName(1));
    RecordingSoundDevice device;
    // The file for slot 1 exists, so the empty load list below can only come from the device
    // failing to open.
    device.opens = false;
    Screen screen = Screen::MainMenu;
    int musicOn = 1;
    Random random;
    SoundSystem sound(device, screen, musicOn, random);
    sound.initSound();
    EXPECT_TRUE(device.loadedSlots.empty());
    EXPECT_FALSE(sound.playSound(1));
}

TEST(SoundSystem, RestartPicksTrackForScreen) {
    RecordingSoundDevice device;
    Screen screen = Screen::MainMenu;
    int musicOn = 1;
    Random random;
    random.seed(1234);
    // A copy taken after seeding, used to predict the draws that restartMusic makes on the
    // original.
    Random expected = random;
    SoundSystem sound(device, screen, musicOn, random);

    sound.restartMusic();
    EXPECT_EQ(sound.musicTrack(), kMenuTrack);
    EXPECT_EQ(random.state, expected.state) << "the menu track draws nothing";
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"stop", "close", "open Sound/music_m.mid", "play"}));

    for (Screen game : {Screen::Playing, Screen::Paused, Screen::GameOver}) {
        screen = game;
        sound.restartMusic();
        // One draw per round keeps both generators in step; an extra draw inside restartMusic
        // would put later rounds out of line.
        int track = 1 + expected.pick(kGameTracks);
        EXPECT_EQ(sound.musicTrack(), track);
        // A successful restart ends with "open" and then "play", so the open is the last entry but
        // one.
        EXPECT_EQ(device.calls.at(device.calls.size() - 2),
                  "open Sound/music_" + std::to_string(track) + ".mid");
    }
}

TEST(SoundSystem, TrackThatFailsToOpenStaysSilentUntilTheNextRestart) {
    RecordingSoundDevice device;
    Screen screen = Screen::MainMenu;
    int musicOn = 1;
    Random random;
    SoundSystem sound(device, screen, musicOn, random);
    device.tracksOpen = false;
    sound.restartMusic();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"stop", "close", "open Sound/music_m.mid"}));
    device.tracksOpen = true;
    device.calls.clear();
    sound.restartMusic();
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"stop", "close", "open Sound/music_m.mid", "play"}));
}

TEST(SoundSystem, MusicOffRestartsNothingAndDrawsNothing) {
    RecordingSoundDevice device;
    // A game screen matters here: the menu track draws no number anyway and would hide an unwanted
    // draw.
    Screen screen = Screen::Playing;
    int musicOn = 0;
    Random random;
    random.seed(99);
    SoundSystem sound(device, screen, musicOn, random);
    sound.restartMusic();
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(random.state, 99u);
    // Stopping still reaches the device with music off, unlike restarting.
    sound.stopMusic();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"stop"}));
}

}  // namespace
