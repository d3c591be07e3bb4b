#pragma once
// Helpers for the loopback tests: a NetEvents double that records notices from the endpoint
// threads, and bounded waits so no test can hang.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "net/net_endpoint.h"
#include "net/net_events.h"

struct NetNotice {
    enum Kind { kData, kState } kind;
    int a = 0;  // data: the message; state: connected
    int b = 0;  // state: role
    friend bool operator==(const NetNotice&, const NetNotice&) = default;
};

inline NetNotice DataNotice(int message) {
    return {NetNotice::kData, message, 0};
}
inline NetNotice StateNotice(int connected, int role) {
    return {NetNotice::kState, connected, role};
}

// Stands in for the user-interface thread's event queue.
class NoticeQueue : public NetEvents {
public:
    static constexpr std::chrono::milliseconds kPatience{5000};

    void PostData(int message) override { Push(DataNotice(message)); }
    void PostNetworkState(int connected, int role) override { Push(StateNotice(connected, role)); }

    // Waits (bounded) for the next notice; false when none came in time.
    bool Next(NetNotice& out, std::chrono::milliseconds patience = kPatience) {
        std::unique_lock guard(mutex);
        if (!changed.wait_for(guard, patience, [&] { return !notices.empty(); })) {
            return false;
        }
        out = notices.front();
        notices.pop_front();
        return true;
    }

    // Skips data notices until a state notice arrives; false when none came in time.
    bool NextState(NetNotice& out) {
        while (Next(out)) {
            if (out.kind == NetNotice::kState) {
                return true;
            }
        }
        return false;
    }

    void Push(NetNotice notice) {
        {
            std::lock_guard guard(mutex);
            notices.push_back(notice);
        }
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<NetNotice> notices;
};

// Polls `done` every millisecond for at most `patience`; returns its last value.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds patience = NoticeQueue::kPatience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A loopback port that was free a moment ago and that nothing listens on now (0 if none could
// be found).
inline int ClosedPort() {
    NoticeQueue events;
    NetEndpoint probe{EndpointRole::kServer, events};
    return probe.StartListening(0) == 1 ? probe.BoundPort() : 0;
}
