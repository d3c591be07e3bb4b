/*
 * Turns each message struct into its fixed-size record and back. Encoders list the fields in wire
 * order and EncodeFields writes them behind the header; decoders read the same positions with
 * Field. The type byte is not looked at here, so the caller must pick the decoder that fits it. A
 * field's place in the encoder and in its decoder must change together.
 */
#include "net/wire_format.h"

namespace wire {

BoardBytes Encode(const BoardMessage& message) {
    return EncodeFields<kBoardMessageSize>(MessageType::kBoard, message.cells);
}

PieceBytes Encode(const PieceMessage& m) {
    const std::array<std::int32_t, 6> fields = {m.slot,  m.kind,   m.rotation,
                                                m.block, m.column, m.row};
    return EncodeFields<kPieceMessageSize>(MessageType::kPiece, fields);
}

PenaltyBytes Encode(const PenaltyMessage& m) {
    // Three rows become the bytes 2, 0, 0, 0, 3, 0, 0, 0.
    const std::array<std::int32_t, 1> fields = {m.rows};
    return EncodeFields<kPenaltyMessageSize>(MessageType::kPenalty, fields);
}

StatsBytes Encode(const StatsMessage& m) {
    const std::array<std::int32_t, 5> fields = {m.score, m.pieces, m.rows, m.level, m.speed};
    return EncodeFields<kStatsMessageSize>(MessageType::kStats, fields);
}

SettingsBytes Encode(const SettingsMessage& m) {
    // A further field needs a larger array and a larger kSettingsMessageSize: EncodeFields
    // silently leaves out what does not fit, and an 18th field would start at offset 72, just past
    // the end.
    const std::array<std::int32_t, 17> fields = {
        m.paused,      m.preview,      m.game_over,     m.lineup,      m.ghost,       m.penalty,
        m.speedup,     m.start,        m.level_mode,    m.level_reset, m.level_free,  m.level_rows,
        m.level_start, m.penalty_free, m.speed_initial, m.speed_final, m.speed_pieces};
    return EncodeFields<kSettingsMessageSize>(MessageType::kSettings, fields);
}

BoardMessage DecodeBoard(std::span<const std::uint8_t, kBoardMessageSize> bytes) {
    BoardMessage m;
    for (std::size_t i = 0; i < m.cells.size(); ++i) {
        // Column 3, row 5 is cell 65, read from offset 4 + 4 * 65 = 264.
        m.cells[i] = Field(bytes, i);
    }
    return m;
}

PieceMessage DecodePiece(std::span<const std::uint8_t, kPieceMessageSize> bytes) {
    // The values fill the members in declaration order, so reordering PieceMessage would mix up
    // fields without a compile error.
    return PieceMessage{Field(bytes, 0), Field(bytes, 1), Field(bytes, 2),
                        Field(bytes, 3), Field(bytes, 4), Field(bytes, 5)};
}

PenaltyMessage DecodePenalty(std::span<const std::uint8_t, kPenaltyMessageSize> bytes) {
    return PenaltyMessage{Field(bytes, 0)};
}

StatsMessage DecodeStats(std::span<const std::uint8_t, kStatsMessageSize> bytes) {
    return StatsMessage{Field(bytes, 0), Field(bytes, 1), Field(bytes, 2), Field(bytes, 3),
                        Field(bytes, 4)};
}

SettingsMessage DecodeSettings(std::span<const std::uint8_t, kSettingsMessageSize> bytes) {
    SettingsMessage m;
    // Naming each target ties the decoding to this list instead of the declaration order of the
    // struct; the list must match the one in Encode.
    std::int32_t* const fields[] = {
        &m.paused,      &m.preview,     &m.game_over,   &m.lineup,       &m.ghost,
        &m.penalty,     &m.speedup,     &m.start,       &m.level_mode,   &m.level_reset,
        &m.level_free,  &m.level_rows,  &m.level_start, &m.penalty_free, &m.speed_initial,
        &m.speed_final, &m.speed_pieces};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = Field(bytes, i);
    }
    return m;
}

}  // namespace wire
