/*
 * Checks how MessageCodec turns a byte stream into receiver calls, however the bytes are cut into
 * reads. Each test gets a fresh codec bound to a receiver that writes down what it is handed.
 * Tests feed encoded messages, then compare the recorded texts and the number of bytes still
 * buffered, which both Receive and Fill report. The later tests cover rejected input and handlers
 * that call back into the codec while it is decoding.
 */
#include "net/message_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every decoded message as a short text, in order.
class RecordingReceiver : public MessageReceiver {
public:
    void OnBoardMessage(const wire::BoardMessage& m) override {
        Note("board " + std::to_string(m.cells[0]) + " " + std::to_string(m.cells[199]));
    }
    void OnPieceMessage(const wire::PieceMessage& m) override {
        Note("piece " + std::to_string(m.slot) + " " + std::to_string(m.kind));
    }
    void OnPenaltyMessage(const wire::PenaltyMessage& m) override {
        Note("penalty " + std::to_string(m.rows));
    }
    void OnStatsMessage(const wire::StatsMessage& m) override {
        Note("stats " + std::to_string(m.score));
    }
    void OnSettingsMessage(const wire::SettingsMessage& m) override {
        Note("settings " + std::to_string(m.start));
    }
    void Note(std::string text) {
        seen.push_back(std::move(text));
        // The text is stored before the hook runs, so messages decoded by a nested call are listed
        // after this one. An empty std::function would throw if called, hence the test.
        if (after_each) {
            after_each();
        }
    }

    std::vector<std::string> seen;
    std::function<void()> after_each;
};

template <std::size_t N>
std::vector<std::uint8_t> Bytes(const std::array<std::uint8_t, N>& message) {
    return {message.begin(), message.end()};
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<std::uint8_t> Board(std::int32_t first, std::int32_t last) {
    wire::BoardMessage board;
    board.cells[0] = first;
    board.cells[199] = last;
    return Bytes(wire::Encode(board));
}

struct CodecTest : testing::Test {
    // Returns the bytes left in the codec after the call. The default count is cut down to the
    // rest of the vector; `from` must not exceed its size, or the unsigned subtraction wraps.
    int Feed(const std::vector<std::uint8_t>& bytes, std::size_t from = 0,
             std::size_t count = SIZE_MAX) {
        count = std::min(count, bytes.size() - from);
        return codec.Receive(bytes.data() + from, static_cast<int>(count));
    }
    RecordingReceiver receiver;
    // Declared after the receiver because it is constructed from it, and members are initialized
    // in declaration order.
    MessageCodec codec{receiver};
};

TEST_F(CodecTest, BoardSplitOverTwoReadsIsAppliedOnceAfterTheSecond) {
    const auto board = Board(130, 137);
    EXPECT_EQ(Feed(board, 0, 400), 400);
    EXPECT_TRUE(receiver.seen.empty());
    EXPECT_EQ(Feed(board, 400), 0);
    EXPECT_EQ(receiver.seen, (std::vector<std::string>{"board 130 137"}));
}

TEST_F(CodecTest, MessagesInOneReadAreAppliedInOrder) {
    Feed(Join({Bytes(wire::Encode(wire::StatsMessage{55, 0, 0, 0, 0})),
               Bytes(wire::Encode(wire::PieceMessage{1, 4, 0, 0, 0, 0})),
               Bytes(wire::Encode(wire::PenaltyMessage{3})),
               Bytes(wire::Encode(wire::SettingsMessage{.start = 1}))}));
    EXPECT_EQ(receiver.seen,
              (std::vector<std::string>{"stats 55", "piece 1 4", "penalty 3", "settings 1"}));
    EXPECT_EQ(codec.Fill(), 0);
}

TEST_F(CodecTest, ByteByByteDeliveryGivesTheSameMessages) {
    const auto stream =
        Join({Board(1, 2), Bytes(wire::Encode(wire::PenaltyMessage{2})), Board(3, 4)});
    // One-byte reads put a boundary inside every header and every field, and also exactly between
    // messages.
    for (std::size_t i = 0; i < stream.size(); ++i) {
        Feed(stream, i, 1);
    }
    EXPECT_EQ(receiver.seen, (std::vector<std::string>{"board 1 2", "penalty 2", "board 3 4"}));
}

TEST_F(CodecTest, UnknownTypeEmptiesTheBufferAndLaterMessagesDecode) {
    const auto stats = Bytes(wire::Encode(wire::StatsMessage{9, 0, 0, 0, 0}));
    // A complete message first, then a half message behind a bad type byte.
    auto stream =
        Join({stats, {7, 0, 0, 0}, std::vector<std::uint8_t>(stats.begin(), stats.begin() + 10)});
    // Zero means the 10 bytes behind the bad type went too. Had they stayed, the next stats
    // message would be read as their continuation and come out garbled.
    EXPECT_EQ(Feed(stream), 0);
    EXPECT_EQ(receiver.seen, (std::vector<std::string>{"stats 9"}));
    Feed(stats);
    EXPECT_EQ(receiver.seen, (std::vector<std::string>{"stats 9", "stats 9"}));
}

TEST_F(CodecTest, ChunkThatWouldReachTheLimitIsDroppedWhole) {
    const auto board = Board(5, 6);
    Feed(board, 0, 100);  // 100 bytes wait for the rest of the board
    std::vector<std::uint8_t> huge(MessageCodec::kFillLimit - 100, 0);
    // 100 waiting bytes plus kFillLimit - 100 new ones equal the limit exactly, which is already
    // too many. The result of 100 shows the earlier bytes survive the refusal.
    EXPECT_EQ(Feed(huge), 100);
    EXPECT_TRUE(receiver.seen.empty());
    // One byte less brings the total to kFillLimit - 1, the largest fill accepted.
    std::vector<std::uint8_t> fits(MessageCodec::kFillLimit - 101, 0);
    // Completes the board, then 80 boards of zeros; the tail stays buffered.
    EXPECT_LT(Feed(fits), wire::kBoardMessageSize);
    // Cell 0 came with the first 100 bytes, so it keeps its 5; cell 199 was filled from the zeros,
    // not from the 6 that was never sent.
    EXPECT_EQ(receiver.seen.front(), "board 5 0");
}

TEST_F(CodecTest, NullOrNegativeInputAddsNothing) {
    EXPECT_EQ(codec.Receive(nullptr, 10), 0);
    const std::uint8_t byte = 2;
    EXPECT_EQ(codec.Receive(&byte, -5), 0);
    // A result of exactly 1 proves that the two refused calls left nothing behind.
    EXPECT_EQ(codec.Receive(&byte, 1), 1);
}

TEST_F(CodecTest, ReceiveFromInsideAHandlerIsDecodedAfterTheCurrentMessage) {
    const auto penalty = Bytes(wire::Encode(wire::PenaltyMessage{1}));
    const auto stats = Bytes(wire::Encode(wire::StatsMessage{2, 0, 0, 0, 0}));
    bool nested = false;
    receiver.after_each = [&] {
        // Feeds only once; otherwise the stats message would trigger the hook again and feed
        // itself without end.
        if (!nested) {
            nested = true;  // as a modal dialog's event loop draining again would
            Feed(stats);
        }
    };
    Feed(Join({penalty, penalty}));
    // The nested bytes are appended behind the second penalty, which was already buffered, so
    // stream order holds.
    EXPECT_EQ(receiver.seen, (std::vector<std::string>{"penalty 1", "penalty 1", "stats 2"}));
    EXPECT_EQ(codec.Fill(), 0);
}

TEST_F(CodecTest, ClearFromInsideAHandlerStopsDecodingTheOldStream) {
    const auto penalty = Bytes(wire::Encode(wire::PenaltyMessage{1}));
    // Runs while two more penalties are still buffered; the decoding loop must notice that they
    // are gone when the handler returns.
    receiver.after_each = [&] { codec.Clear(); };
    Feed(Join({penalty, penalty, penalty}));
    EXPECT_EQ(receiver.seen, (std::vector<std::string>{"penalty 1"}));
    EXPECT_EQ(codec.Fill(), 0);
}

}  // namespace
