/*
 * Checks a bounded byte ring through its whole cycle: Open makes it accept bytes, Push takes a
 * block whole or not at all, Peek copies without removing, and Consume drops bytes from the front.
 * An overflow sticks until the next Open, and Close empties the queue.
 */
#include "net/outgoing_queue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Result = OutgoingQueue::PushResult;

// Values wrap at 256, so Counting(300, 7) runs from 7 to 255 and then from 0 to 50.
std::vector<std::uint8_t> Counting(int count, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

Result Push(OutgoingQueue& queue, const std::vector<std::uint8_t>& bytes) {
    return queue.Push(bytes.data(), static_cast<int>(bytes.size()));
}

std::vector<std::uint8_t> PeekAll(OutgoingQueue& queue) {
    // Room for a full ring, cut afterwards to the count that Peek returns.
    std::vector<std::uint8_t> out(OutgoingQueue::kCapacity);
    out.resize(static_cast<std::size_t>(queue.Peek(out.data(), static_cast<int>(out.size()))));
    return out;
}

TEST(OutgoingQueue, BytesLeaveInTheirOrderAcrossTheEndOfTheRing) {
    OutgoingQueue queue;
    queue.Open();
    // Filling and consuming this much leaves the queue empty but its position 100 bytes before the
    // end, so of the 300 bytes pushed next, 100 go there and 200 at the start.
    const int near_end = OutgoingQueue::kCapacity - 100;
    ASSERT_EQ(Push(queue, Counting(near_end, 0)), Result::kQueued);
    queue.Consume(near_end);
    const auto first = Counting(300, 7);
    const auto second = Counting(50, 200);
    ASSERT_EQ(Push(queue, first), Result::kQueued);  // wraps round
    ASSERT_EQ(Push(queue, second), Result::kQueued);
    std::vector<std::uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(PeekAll(queue), expected);
    queue.Consume(120);  // a partial write
    EXPECT_EQ(PeekAll(queue), std::vector<std::uint8_t>(expected.begin() + 120, expected.end()));
    // 350 bytes were queued and 120 consumed.
    EXPECT_EQ(queue.Size(), 230);
}

TEST(OutgoingQueue, WhatDoesNotFitOverflowsItUntilItIsOpenedAgain) {
    OutgoingQueue queue;
    queue.Open();
    ASSERT_EQ(Push(queue, Counting(OutgoingQueue::kCapacity - 10, 0)), Result::kQueued);
    // Only 10 bytes are free, so 11 are one too many.
    EXPECT_EQ(Push(queue, Counting(11, 0)), Result::kOverflow);
    EXPECT_EQ(queue.Size(), OutgoingQueue::kCapacity - 10);  // nothing of it was taken
    EXPECT_TRUE(queue.Overflowed());
    EXPECT_EQ(Push(queue, Counting(1, 0)), Result::kOverflow);  // a fitting one neither
    queue.Open();
    EXPECT_FALSE(queue.Overflowed());
    EXPECT_EQ(queue.Size(), 0);
    EXPECT_EQ(Push(queue, Counting(1, 0)), Result::kQueued);
}

TEST(OutgoingQueue, WithoutAPeerNothingIsTakenAndClosingForgetsTheRest) {
    OutgoingQueue queue;
    EXPECT_EQ(Push(queue, Counting(8, 0)), Result::kClosed);
    queue.Open();
    ASSERT_EQ(Push(queue, Counting(8, 0)), Result::kQueued);
    queue.Close();
    EXPECT_EQ(queue.Size(), 0);
    EXPECT_EQ(Push(queue, Counting(8, 0)), Result::kClosed);
}

}  // namespace
