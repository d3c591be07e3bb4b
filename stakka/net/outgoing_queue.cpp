/*
 * A ring buffer in which head and size mark the waiting bytes, and the place to append is worked
 * out from both. The writer peeks, sends, then consumes only what was sent, so a partial write
 * loses nothing. The lock is held for each call alone, not across that sequence.
 */
#include "net/outgoing_queue.h"

#include <algorithm>
#include <cstring>

OutgoingQueue::PushResult OutgoingQueue::Push(const std::uint8_t* bytes, int length) {
    std::lock_guard guard(lock);
    if (!open) {
        return PushResult::kClosed;
    }
    // Subtracting from the capacity avoids the integer overflow that size + length could cause.
    if (overflowed || length > kCapacity - size) {
        overflowed = true;
        return PushResult::kOverflow;
    }
    if (bytes == nullptr || length <= 0) {
        return PushResult::kQueued;
    }
    const int tail = (head + size) % kCapacity;
    // A block may wrap: with head 65000 and size 500, tail is 65500, so of 100 bytes 36 go to the
    // end and 64 to the start.
    const int first = std::min(length, kCapacity - tail);
    std::memcpy(ring.data() + tail, bytes, static_cast<std::size_t>(first));
    std::memcpy(ring.data(), bytes + first, static_cast<std::size_t>(length - first));
    size += length;
    return PushResult::kQueued;
}

int OutgoingQueue::Peek(std::uint8_t* out, int out_size) {
    std::lock_guard guard(lock);
    const int count = std::clamp(out_size, 0, size);
    const int first = std::min(count, kCapacity - head);
    std::memcpy(out, ring.data() + head, static_cast<std::size_t>(first));
    std::memcpy(out + first, ring.data(), static_cast<std::size_t>(count - first));
    return count;
}

void OutgoingQueue::Consume(int count) {
    std::lock_guard guard(lock);
    count = std::clamp(count, 0, size);
    head = (head + count) % kCapacity;
    size -= count;
}

void OutgoingQueue::Discard() {
    std::lock_guard guard(lock);
    head = 0;
    size = 0;
}

void OutgoingQueue::Open() {
    std::lock_guard guard(lock);
    head = 0;
    size = 0;
    open = true;
    // Close and Discard leave this mark set; only opening clears it.
    overflowed = false;
}

void OutgoingQueue::Close() {
    std::lock_guard guard(lock);
    head = 0;
    size = 0;
    open = false;
}

bool OutgoingQueue::Overflowed() {
    std::lock_guard guard(lock);
    return overflowed;
}

int OutgoingQueue::Size() {
    std::lock_guard guard(lock);
    return size;
}
