// What the pad timer costs: one poll without a pad (four a second), and with a pad plugged in
// (a hundred a second).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "doubles/virtual_pad.h"
#include "platform/gamepad/gamepads.h"

namespace {

void BM_PollWithoutAPad(benchmark::State& state) {
    CGamepads pads;
    for (auto _ : state) {
        pads.Poll();
    }
}
BENCHMARK(BM_PollWithoutAPad);

void BM_PollWithAPadHeldStill(benchmark::State& state) {
    VirtualPad pad;
    CGamepads pads;
    pads.Poll();
    if (pads.PadCount() != 1) {
        state.SkipWithError("the virtual pad was not found");
    }
    for (auto _ : state) {
        pads.Poll();
    }
}
BENCHMARK(BM_PollWithAPadHeldStill);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
