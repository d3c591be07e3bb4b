/*
 * Runs each host lookup on a helper thread and waits for its answer up to a deadline. Resolve
 * first has ReapHelper join the previous helper, then starts a new one with its own Pending block,
 * through which the answer comes back under a mutex. A helper that misses the deadline stays
 * joinable until a later Resolve or the destructor joins it.
 */
#include "net/host_resolver.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <utility>

bool SystemLookup(const std::string& host, std::uint32_t& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return true;
}

HostResolver::HostResolver() : HostResolver(&SystemLookup) {}

HostResolver::HostResolver(Lookup lookup) : lookup(std::move(lookup)) {}

HostResolver::~HostResolver() {
    if (helper.joinable()) {
        helper.join();
    }
}

bool HostResolver::ReapHelper(std::chrono::steady_clock::time_point until) {
    if (!helper.joinable()) {
        return true;
    }
    {
        std::unique_lock guard(pending->mutex);
        if (!pending->finished.wait_until(guard, until, [&] { return pending->done; })) {
            return false;
        }
    }
    helper.join();
    return true;
}

std::optional<std::uint32_t> HostResolver::Resolve(const std::string& host,
                                                   std::chrono::milliseconds wait) {
    // One deadline covers both waits: of 5000 ms, 2000 ms spent on an earlier helper leave 3000 ms
    // for this lookup.
    const auto until = std::chrono::steady_clock::now() + wait;
    if (!ReapHelper(until)) {
        return std::nullopt;
    }
    // Shared with the helper, which may outlive this call's wait.
    pending = std::make_shared<Pending>();
    // Everything is captured by value, so the helper touches no member of the resolver.
    helper = std::thread([state = pending, lookup = lookup, host] {
        std::uint32_t address = 0;
        const bool found = lookup(host, address);
        {
            std::lock_guard guard(state->mutex);
            state->done = true;
            state->found = found;
            state->address = address;
        }
        state->finished.notify_all();
    });
    std::unique_lock guard(pending->mutex);
    if (!pending->finished.wait_until(guard, until, [&] { return pending->done; }) ||
        !pending->found) {
        return std::nullopt;
    }
    return pending->address;
}
