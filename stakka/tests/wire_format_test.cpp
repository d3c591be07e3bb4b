/*
 * Pins the byte layout of the messages in the wire namespace, so a change to field order, width or
 * padding shows up as a failure. Each message starts with a type byte, which also indexes the size
 * table, and its 32-bit fields begin at offset 4. The tests encode a message, then read single
 * integers at literal offsets instead of relying only on the decoders, since an encoder and
 * decoder that changed together would still agree.
 */
#include "net/wire_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The offset counts from the start of the message, type byte included. Nothing here checks bounds,
// so four bytes must remain at that position.
std::int32_t IntAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return wire::GetInt(bytes.data() + offset);
}

TEST(WireFormat, SizesFollowFromTheType) {
    // Each size is 4 header bytes plus 4 per integer: 200 cells give 804, and the 17 settings give
    // 72.
    EXPECT_EQ(wire::kMessageSizes[0], 804);
    EXPECT_EQ(wire::kMessageSizes[1], 28);
    EXPECT_EQ(wire::kMessageSizes[2], 8);
    EXPECT_EQ(wire::kMessageSizes[3], 24);
    EXPECT_EQ(wire::kMessageSizes[4], 72);
    EXPECT_TRUE(wire::IsKnownType(4));
    EXPECT_FALSE(wire::IsKnownType(5));
    EXPECT_FALSE(wire::IsKnownType(255));
}

TEST(WireFormat, IntegersAreLittleEndianTwosComplement) {
    std::uint8_t bytes[4];
    wire::PutInt(bytes, 0x01020304);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), (std::vector<std::uint8_t>{4, 3, 2, 1}));
    wire::PutInt(bytes, -2);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4),
              (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(wire::GetInt(bytes), -2);
}

TEST(WireFormat, PieceMessageFieldsSitAtTheirOffsetsWithZeroPadding) {
    const auto bytes = wire::Encode(wire::PieceMessage{2, 6, 3, 137, -1, -4});
    EXPECT_EQ(bytes[0], 1);
    // The OR is zero only if all three padding bytes are zero.
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(IntAt(bytes, 4), 2);     // slot
    EXPECT_EQ(IntAt(bytes, 8), 6);     // kind
    EXPECT_EQ(IntAt(bytes, 12), 3);    // rotation
    EXPECT_EQ(IntAt(bytes, 16), 137);  // block
    EXPECT_EQ(IntAt(bytes, 20), -1);   // column
    EXPECT_EQ(IntAt(bytes, 24), -4);   // row
}

TEST(WireFormat, BoardMessageCarriesTheCellsInOrder) {
    wire::BoardMessage board;
    for (int i = 0; i < wire::kBoardCells; ++i) {
        board.cells[i] = 1000 + i;
    }
    const auto bytes = wire::Encode(board);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(IntAt(bytes, 4), 1000);
    // Index 21 for column 1, row 1 means a stride of 20 cells.
    EXPECT_EQ(IntAt(bytes, 4 + 4 * 21), 1021);  // column 1, row 1
    // The last cell, index 199, sits at 4 + 4 * 199 = 800 and ends the 804-byte message.
    EXPECT_EQ(IntAt(bytes, 800), 1199);
    EXPECT_EQ(wire::DecodeBoard(bytes).cells, board.cells);
}

TEST(WireFormat, StatsAndPenaltyKeepTheirWireOrder) {
    const auto stats = wire::Encode(wire::StatsMessage{100, 7, 3, 2, 19});
    EXPECT_EQ(stats[0], 3);
    EXPECT_EQ(IntAt(stats, 4), 100);  // score
    EXPECT_EQ(IntAt(stats, 8), 7);    // pieces
    EXPECT_EQ(IntAt(stats, 12), 3);   // rows
    EXPECT_EQ(IntAt(stats, 16), 2);   // level
    EXPECT_EQ(IntAt(stats, 20), 19);  // speed
    const auto penalty = wire::Encode(wire::PenaltyMessage{3});
    EXPECT_EQ(penalty[0], 2);
    EXPECT_EQ(IntAt(penalty, 4), 3);
}

TEST(WireFormat, SettingsMessageRoundTripsEveryFieldInWireOrder) {
    wire::SettingsMessage settings;
    // The array order is the expected wire order; reordering it changes what the test demands.
    std::int32_t* fields[] = {
        &settings.paused,      &settings.preview,      &settings.game_over,
        &settings.lineup,      &settings.ghost,        &settings.penalty,
        &settings.speedup,     &settings.start,        &settings.level_mode,
        &settings.level_reset, &settings.level_free,   &settings.level_rows,
        &settings.level_start, &settings.penalty_free, &settings.speed_initial,
        &settings.speed_final, &settings.speed_pieces};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = static_cast<std::int32_t>(i * 3 + 1);
    }
    const auto bytes = wire::Encode(settings);
    EXPECT_EQ(bytes[0], 4);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(IntAt(bytes, 4 + 4 * i), *fields[i]) << "field " << i;
    }
    const auto decoded = wire::DecodeSettings(bytes);
    EXPECT_EQ(decoded.start, 22);
    EXPECT_EQ(decoded.speed_pieces, 49);
    EXPECT_EQ(decoded.paused, 1);
}

}  // namespace
