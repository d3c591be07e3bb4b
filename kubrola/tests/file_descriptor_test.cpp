/*
 * Checks that a descriptor has one owner at a time by asking the kernel whether its raw number is
 * still open after moves, reset and release.
 */
#include "platform/files/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace {

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, MovesOwnershipAndClosesExactlyOnce) {
    int raw = -1;
    {
        FileDescriptor first = FileDescriptor::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_TRUE(first);
        raw = first.get();
        FileDescriptor second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);
        FileDescriptor third;
        third = std::move(second);
        EXPECT_TRUE(isOpen(raw));
    }
    // The moves emptied first and second, so this close comes from third.
    EXPECT_FALSE(isOpen(raw));
}

TEST(FileDescriptor, ResetClosesWhatIsHeldAndReleaseGivesItUp) {
    FileDescriptor fd = FileDescriptor::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int first = fd.get();
    // dup runs while first is still open, so the new number must differ from it.
    fd.reset(::dup(first));
    EXPECT_FALSE(isOpen(first));
    const int second = fd.release();
    EXPECT_FALSE(fd);
    EXPECT_TRUE(isOpen(second));
    ::close(second);
}

}  // namespace
