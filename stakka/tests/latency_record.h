#pragma once
// Latency figures of the network benchmarks: every timed step is kept, and the median and the
// 99th percentile are reported as counters and printed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

class LatencyRecord {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() {
        micros_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start_)
                .count());
    }

    // Sets the counters median_us and p99_us and prints "what: median ... over N steps".
    void Report(benchmark::State& state, const char* what, const char* steps) const {
        const double median = Percentile(0.5);
        const double p99 = Percentile(0.99);
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        std::printf("%s: median %.1f us, 99th percentile %.1f us over %zu %s\n", what, median, p99,
                    micros_.size(), steps);
    }

private:
    double Percentile(double fraction) const {
        if (micros_.empty()) {
            return 0;
        }
        std::vector<double> sorted = micros_;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
    }

    std::chrono::steady_clock::time_point start_;
    std::vector<double> micros_;
};
