/*
 * Checks that a host lookup returns an address in network byte order, or nothing when it fails or
 * outlasts the caller's wait. Apart from localhost, the lookups are functions supplied by the
 * test, so no name server is involved.
 */
#include "net/host_resolver.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

using std::chrono::milliseconds;

TEST(HostResolver, LocalhostResolvesToTheLoopbackAddress) {
    HostResolver resolver;
    const auto address = resolver.Resolve("localhost", milliseconds(5000));
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(ntohl(*address), 0x7F000001u);
}

TEST(HostResolver, FailedLookupGivesNothing) {
    HostResolver resolver([](const std::string&, std::uint32_t&) { return false; });
    EXPECT_FALSE(resolver.Resolve("nowhere", milliseconds(5000)).has_value());
}

TEST(HostResolver, SlowLookupGivesUpAfterTheWaitAndFinishesInTheBackground) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the lookup runs in the background while the test reads the count.
    std::atomic<int> calls{0};
    HostResolver resolver([&](const std::string&, std::uint32_t& address) {
        if (calls++ == 0) {
            released.wait();  // a name server that does not answer yet
        }
        address = htonl(0x0A000007);
        return true;
    });
    EXPECT_FALSE(resolver.Resolve("slow", milliseconds(10)).has_value());
    // While the first lookup still hangs, a new one gives up within its own wait.
    EXPECT_FALSE(resolver.Resolve("slow", milliseconds(10)).has_value());
    // The second request gave up without starting a lookup of its own, as the first still occupied
    // the resolver.
    EXPECT_EQ(calls.load(), 1);
    // Must come before the next Resolve, which could otherwise not get its turn.
    release.set_value();
    const auto address = resolver.Resolve("fast", milliseconds(5000));
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(ntohl(*address), 0x0A000007u);
}

}  // namespace
