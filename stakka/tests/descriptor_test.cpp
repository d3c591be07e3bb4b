/*
 * Checks that a Descriptor closes its file descriptor exactly when ownership ends, and that the
 * pipe helper does not block. The tests ask the system itself whether a number is still open.
 */
#include "net/descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace {

// F_GETFD fails on a closed number. The answer only holds while nothing else has opened a
// descriptor that reuses it.
bool IsOpenInTheProcess(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

// A fresh descriptor of the process (an end of a new pipe), with its other end closed.
int FreshDescriptor() {
    // The caller owns the returned read end.
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    return ends[0];
}

TEST(Descriptor, ClosesWhatItOwnsOnceWhenItGoes) {
    const int fd = FreshDescriptor();
    {
        Descriptor owner(fd);
        EXPECT_TRUE(owner.IsOpen());
        EXPECT_EQ(owner.Get(), fd);
    }
    EXPECT_FALSE(IsOpenInTheProcess(fd));
}

TEST(Descriptor, MovingHandsOverOwnershipAndMoveAssignmentClosesTheOldOne) {
    const int first = FreshDescriptor();
    const int second = FreshDescriptor();
    Descriptor a(first);
    Descriptor b(std::move(a));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(b.Get(), first);
    Descriptor c(second);
    // The target's old descriptor must be closed here, or it would leak.
    c = std::move(b);
    EXPECT_FALSE(IsOpenInTheProcess(second));
    EXPECT_TRUE(IsOpenInTheProcess(first));
    EXPECT_EQ(c.Get(), first);
    c.Close();
    EXPECT_FALSE(IsOpenInTheProcess(first));
    EXPECT_EQ(c.Get(), -1);
    c.Close();  // twice is harmless
}

TEST(Descriptor, ANonBlockingPipeCarriesBytesAndNeverWaits) {
    Pipe pipe = MakeNonBlockingPipe();
    ASSERT_TRUE(pipe.read_end.IsOpen());
    ASSERT_TRUE(pipe.write_end.IsOpen());
    char byte = 0;
    // A blocking pipe would hang the test here, since the write end is still open.
    EXPECT_EQ(::read(pipe.read_end.Get(), &byte, 1), -1);  // empty: no wait
    ASSERT_EQ(::write(pipe.write_end.Get(), "x", 1), 1);
    EXPECT_EQ(::read(pipe.read_end.Get(), &byte, 1), 1);
    EXPECT_EQ(byte, 'x');
}

}  // namespace
