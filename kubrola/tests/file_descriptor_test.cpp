#include "platform/files/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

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
    EXPECT_FALSE(isOpen(raw));
}

TEST(FileDescriptor, ExplicitCloseReportsAndEmpties) {
    FileDescriptor fd = FileDescriptor::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int raw = fd.get();
    EXPECT_TRUE(fd.close());
    EXPECT_FALSE(fd);
    EXPECT_FALSE(isOpen(raw));
    EXPECT_TRUE(fd.close());  // nothing left to close
}

}  // namespace
