#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "game/audio.h"

// Records every sound request without touching the heap, so it also serves tests that count
// allocations. Slots outside 1..6 are counted under slot 0.
class RecordingAudio : public Audio {
public:
    static constexpr std::size_t kSlots = 7;
    static constexpr std::size_t kLogCapacity = 4096;

    bool playSound(int slot) override {
        ++playCounts[slotIndex(slot)];
        if (logSize < kLogCapacity) {
            log[logSize++] = slot;
        }
        return true;
    }
    void restartMusic() override { ++musicRestarts; }
    void stopMusic() override { ++musicStops; }

    int count(int slot) const { return playCounts[slotIndex(slot)]; }
    // The slots in the order they were asked for (the first kLogCapacity of them).
    std::vector<int> played() const {
        return std::vector<int>(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(logSize));
    }
    void forget() {
        playCounts = {};
        logSize = 0;
        musicRestarts = 0;
        musicStops = 0;
    }

    int musicRestarts = 0;
    int musicStops = 0;

private:
    static std::size_t slotIndex(int slot) {
        return slot > 0 && static_cast<std::size_t>(slot) < kSlots ? static_cast<std::size_t>(slot)
                                                                   : 0;
    }

    std::array<int, kSlots> playCounts{};
    std::array<int, kLogCapacity> log{};
    std::size_t logSize = 0;
};
