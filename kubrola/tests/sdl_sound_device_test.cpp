/*
 * Runs a six-slot SdlSoundDevice through effect loading, signal handling and music playback, each
 * test building and opening its own device. Sound data is made on the spot, as a generated beep
 * and a tiny MIDI file in /tmp, so no assets are needed. The music test installs its end handler
 * before opening a track and learns the outcome through atomics that the handler writes.
 */
#include "platform/audio/sdl_sound_device.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

const PcmFormat kBeepFormat{1, 11025, 8};

std::vector<std::uint8_t> shortBeep() {
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < 2000; ++i) {
        // A square wave of 32 samples per period, about 345 Hz at 11025 Hz; 96 and 160 lie equally
        // far from 128, the silent level of unsigned 8-bit PCM.
        samples.push_back(std::uint8_t(i % 32 < 16 ? 96 : 160));
    }
    return samples;
}

// A MIDI file of one short note, so that a natural end comes quickly.
std::string writeShortMidi() {
    std::string name = "/tmp/kubrola-sdl-test-" + std::to_string(::getpid()) + ".mid";
    const unsigned char bytes[] = {'M',  'T',  'h',  'd', 0, 0,  0, 6,
                                   0,    0,    0,    1,   0, 96,  // format 0, one track, 96 ticks
                                   'M',  'T',  'r',  'k', 0, 0,  0, 12,  // track of 12 bytes
                                   0x00, 0x90, 60,   100,                // note on
                                   0x30, 0x80, 60,   0,                  // note off after an eighth
                                   0x00, 0xff, 0x2f, 0x00};              // end of track
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // name is returned.
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return name;
}

TEST(SdlSoundDevice, PlaysEffectsAndRefusesBadOnes) {
    SdlSoundDevice device(6);
    ASSERT_TRUE(device.open()) << "the dummy audio driver always opens";
    EXPECT_TRUE(device.loadEffect(3, kBeepFormat, shortBeep()));
    EXPECT_TRUE(device.playEffect(3));
    EXPECT_TRUE(device.playEffect(3)) << "replaying restarts the slot";
    EXPECT_FALSE(device.playEffect(4)) << "never loaded";

    // Each of these formats departs from kBeepFormat in one field, so a refusal points to that
    // field.
    const PcmFormat odd{1, 11025, 12};
    const PcmFormat threeChannels{3, 11025, 8};
    const PcmFormat noRate{1, 0, 8};
    for (const PcmFormat& bad : {odd, threeChannels, noRate}) {
        EXPECT_FALSE(device.loadEffect(2, bad, shortBeep()));
    }
    EXPECT_FALSE(device.loadEffect(2, kBeepFormat, {}));
    // Slots count from 1, so 0 and 7 lie just outside a device of six.
    EXPECT_FALSE(device.loadEffect(0, kBeepFormat, shortBeep()));
    EXPECT_FALSE(device.loadEffect(7, kBeepFormat, shortBeep()));
    EXPECT_FALSE(device.playEffect(7));
}

// SDL would turn termination signals into quit events that nobody reads; the program keeps
// them for its own orderly close.
TEST(SdlSoundDevice, OpeningLeavesTheTerminationSignalsAlone) {
    SdlSoundDevice device(6);
    ASSERT_TRUE(device.open());
    for (const int signal : {SIGTERM, SIGINT}) {
        // With a null new action sigaction only queries, leaving the handler under test untouched.
        struct sigaction action {};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

TEST(SdlSoundDevice, ReportsNaturalEndApartFromStop) {
    SdlSoundDevice device(6);
    ASSERT_TRUE(device.open());
    std::atomic<int> lastEnd{-1};  // 1 completed, 0 stopped
    std::atomic<int> ends{0};
    device.setTrackEndHandler([&](bool completed) {
        // Stored before the count goes up, so a loop that sees the new count also sees this
        // result.
        lastEnd = completed ? 1 : 0;
        ++ends;
    });
    EXPECT_FALSE(device.openMusic("no/such/track.mid"));
    device.playMusic();  // nothing open: silently nothing

    std::string track = writeShortMidi();
    ASSERT_TRUE(device.openMusic(track));
    device.playMusic();
    device.stopMusic();
    // Read without waiting: the stop must be reported by the time stopMusic returns.
    EXPECT_EQ(lastEnd.load(), 0);

    // Taken before playing, so even an immediate end is noticed; on a timeout lastEnd stays 0 and
    // the check below fails.
    int before = ends;
    device.playMusic();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ends == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(lastEnd.load(), 1);
    device.closeMusic();
    std::remove(track.c_str());
}

}  // namespace
