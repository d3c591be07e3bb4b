#pragma once
// The five messages two stakka instances exchange: layouts, sizes and their little-endian
// encoding. Every message is a fixed-size record whose size follows from its type byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/board_stats.h"
#include "engine/shared_settings.h"

namespace wire {

enum class MessageType : std::uint8_t {
    kBoard = 0,
    kPiece = 1,
    kPenalty = 2,
    kStats = 3,
    kSettings = 4,
};

inline constexpr int kMessageTypeCount = 5;
inline constexpr int kHeaderSize = 4;  // type byte and three padding bytes sent as zero
inline constexpr int kBoardCells = 200;

inline constexpr int kBoardMessageSize = kHeaderSize + kBoardCells * 4;  // 804
inline constexpr int kPieceMessageSize = kHeaderSize + 6 * 4;            // 28
inline constexpr int kPenaltyMessageSize = kHeaderSize + 1 * 4;          // 8
inline constexpr int kStatsMessageSize = kHeaderSize + 5 * 4;            // 24
inline constexpr int kSettingsMessageSize = kHeaderSize + 17 * 4;        // 72
inline constexpr int kLargestMessageSize = kBoardMessageSize;

// The one table of sizes, indexed by the type byte once IsKnownType holds; the codec reads
// each message's size here before its handler runs.
inline constexpr std::array<int, kMessageTypeCount> kMessageSizes = {
    kBoardMessageSize, kPieceMessageSize, kPenaltyMessageSize, kStatsMessageSize,
    kSettingsMessageSize};

inline constexpr bool IsKnownType(std::uint8_t type) {
    return type < kMessageTypeCount;
}

// The sender's board-0 cells, column-major (cell of column c, row r at c * 20 + r).
struct BoardMessage {
    std::array<std::int32_t, kBoardCells> cells{};
};

struct PieceMessage {
    std::int32_t slot = 0;  // a PieceSlot (engine/net_link.h)
    std::int32_t kind = 0;
    std::int32_t rotation = 0;
    std::int32_t block = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
};

struct PenaltyMessage {
    std::int32_t rows = 0;
};

// Fields in wire order.
using StatsMessage = BoardStats;

// Fields in wire order; names are the settings keys.
using SettingsMessage = SharedSettings;

using BoardBytes = std::array<std::uint8_t, kBoardMessageSize>;
using PieceBytes = std::array<std::uint8_t, kPieceMessageSize>;
using PenaltyBytes = std::array<std::uint8_t, kPenaltyMessageSize>;
using StatsBytes = std::array<std::uint8_t, kStatsMessageSize>;
using SettingsBytes = std::array<std::uint8_t, kSettingsMessageSize>;

inline void PutInt(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(bits);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
    at[2] = static_cast<std::uint8_t>(bits >> 16);
    at[3] = static_cast<std::uint8_t>(bits >> 24);
}

inline std::int32_t GetInt(const std::uint8_t* at) {
    const std::uint32_t bits = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 |
                               std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
    return static_cast<std::int32_t>(bits);
}

// Writes the header and then one int per field from offset 4 on.
template <std::size_t N>
inline std::array<std::uint8_t, N> EncodeFields(MessageType type,
                                                std::span<const std::int32_t> fields) {
    std::array<std::uint8_t, N> bytes{};
    bytes[0] = static_cast<std::uint8_t>(type);
    for (std::size_t i = 0; i < fields.size() && kHeaderSize + 4 * i + 4 <= N; ++i) {
        PutInt(bytes.data() + kHeaderSize + 4 * i, fields[i]);
    }
    return bytes;
}

// The field at index i of a message body (after the header).
inline std::int32_t Field(std::span<const std::uint8_t> message, std::size_t i) {
    return GetInt(message.data() + kHeaderSize + 4 * i);
}

BoardBytes Encode(const BoardMessage& message);
PieceBytes Encode(const PieceMessage& message);
PenaltyBytes Encode(const PenaltyMessage& message);
StatsBytes Encode(const StatsMessage& message);
SettingsBytes Encode(const SettingsMessage& message);

// Each decoder reads a message of exactly its type's size (the codec checks the size first).
BoardMessage DecodeBoard(std::span<const std::uint8_t, kBoardMessageSize> bytes);
PieceMessage DecodePiece(std::span<const std::uint8_t, kPieceMessageSize> bytes);
PenaltyMessage DecodePenalty(std::span<const std::uint8_t, kPenaltyMessageSize> bytes);
StatsMessage DecodeStats(std::span<const std::uint8_t, kStatsMessageSize> bytes);
SettingsMessage DecodeSettings(std::span<const std::uint8_t, kSettingsMessageSize> bytes);

}  // namespace wire
