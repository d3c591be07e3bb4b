/*
 * Closes owned descriptors and builds a pipe whose two ends are both non-blocking.
 */
#include "net/descriptor.h"

#include <fcntl.h>
#include <unistd.h>

void Descriptor::Close() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Pipe MakeNonBlockingPipe() noexcept {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {};
    }
    Pipe pipe{Descriptor(ends[0]), Descriptor(ends[1])};
    for (const Descriptor* end : {&pipe.read_end, &pipe.write_end}) {
        const int flags = ::fcntl(end->Get(), F_GETFL, 0);
        if (flags < 0 || ::fcntl(end->Get(), F_SETFL, flags | O_NONBLOCK) != 0) {
            // Returning here destroys the local pipe, which closes both ends, so no
            // half-configured pipe gets out.
            return {};
        }
    }
    return pipe;
}
