// What reading the pads adds to a frame: with no pad (the usual case), with SDL asked at every
// frame, and with a pad plugged in.
#include <benchmark/benchmark.h>

#include "doubles/pad_key_log.h"
#include "doubles/virtual_pad.h"
#include "platform/gamepad/sdl_gamepads.h"

namespace {

// One poll a frame at 60 frames a second of a clock that the benchmark steps.
constexpr std::int64_t kFrameMs = 16;

void BM_PollWithoutAPad(benchmark::State& state) {
    PadKeyLog keys;
    std::int64_t now = 0;
    SdlGamepads pads(keys, [&now] { return now; });
    for (auto _ : state) {
        now += kFrameMs;
        pads.poll();
    }
}
BENCHMARK(BM_PollWithoutAPad);

// As if every frame came a plug-check interval after the last: SDL's own look for new pads.
void BM_PollWithoutAPadAskingSdlEveryTime(benchmark::State& state) {
    PadKeyLog keys;
    std::int64_t now = 0;
    SdlGamepads pads(keys, [&now] { return now; });
    for (auto _ : state) {
        now += SdlGamepads::kPlugCheckMs;
        pads.poll();
    }
}
BENCHMARK(BM_PollWithoutAPadAskingSdlEveryTime);

void BM_PollWithAPadHeldStill(benchmark::State& state) {
    VirtualPad pad;
    PadKeyLog keys;
    std::int64_t now = 0;
    SdlGamepads pads(keys, [&now] { return now; });
    pads.poll();
    if (pads.padCount() != 1) {
        state.SkipWithError("the virtual pad was not found");
    }
    for (auto _ : state) {
        now += kFrameMs;
        pads.poll();
    }
}
BENCHMARK(BM_PollWithAPadHeldStill);

}  // namespace
