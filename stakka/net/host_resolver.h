#pragma once
// Host-name lookups on a helper thread, so a slow name server holds the caller for at most a
// given wait. A lookup that outlives its wait finishes in the background; the helper is
// joined by the next lookup or by the destructor.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class HostResolver {
public:
    // Fills the IPv4 address (network byte order) of a host; false when it has none.
    using Lookup = std::function<bool(const std::string& host, std::uint32_t& address)>;

    // The system's resolver.
    HostResolver();
    // For tests: a lookup of the caller's, run on the helper thread.
    explicit HostResolver(Lookup lookup);
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;
    // Waits for a lookup still running.
    ~HostResolver();

    // The host's IPv4 address (network byte order), or nothing when the lookup fails or does
    // not finish within wait. A lookup left running by an earlier call is waited for within
    // the same wait; if it still runs, this call fails at once.
    std::optional<std::uint32_t> Resolve(const std::string& host, std::chrono::milliseconds wait);

private:
    struct Pending {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool found = false;
        std::uint32_t address = 0;
    };

    // Joins a helper whose lookup has finished (or finishes within wait); false if it runs on.
    bool ReapHelper(std::chrono::steady_clock::time_point until);

    Lookup lookup;
    std::shared_ptr<Pending> pending;
    std::thread helper;
};

// The system resolver's first IPv4 address of host.
bool SystemLookup(const std::string& host, std::uint32_t& address);
