#include "net/message_codec.h"

#include <cstring>
#include <span>

namespace {

template <int kSize, auto kDecode, auto kApply>
int Handle(MessageReceiver& receiver, const std::uint8_t* message, int size) {
    (receiver.*kApply)(kDecode(std::span<const std::uint8_t, kSize>(message, kSize)));
    return size;
}

}  // namespace

MessageCodec::MessageCodec(MessageReceiver& receiver)
    : kinds{{
          {0, wire::kBoardMessageSize,
           &Handle<wire::kBoardMessageSize, &wire::DecodeBoard, &MessageReceiver::OnBoardMessage>},
          {1, wire::kPieceMessageSize,
           &Handle<wire::kPieceMessageSize, &wire::DecodePiece, &MessageReceiver::OnPieceMessage>},
          {2, wire::kPenaltyMessageSize,
           &Handle<wire::kPenaltyMessageSize, &wire::DecodePenalty,
                   &MessageReceiver::OnPenaltyMessage>},
          {3, wire::kStatsMessageSize,
           &Handle<wire::kStatsMessageSize, &wire::DecodeStats, &MessageReceiver::OnStatsMessage>},
          {4, wire::kSettingsMessageSize,
           &Handle<wire::kSettingsMessageSize, &wire::DecodeSettings,
                   &MessageReceiver::OnSettingsMessage>},
      }},
      receiver(receiver) {}

int MessageCodec::Receive(const std::uint8_t* bytes, int length) {
    if (bytes == nullptr || length <= 0 || length >= kFillLimit - fill) {
        return fill;
    }
    std::memcpy(buffer.data() + fill, bytes, static_cast<std::size_t>(length));
    fill += length;
    // A handler may open a modal dialog whose event loop drains again: the bytes of that
    // nested call are only appended, and the outer loop below decodes them in order.
    if (!decoding) {
        decoding = true;
        Decode();
        decoding = false;
    }
    return fill;
}

// Walks the buffer with a read offset and moves the unfinished tail to the front once, which
// keeps a chunk of many small messages linear in its size.
void MessageCodec::Decode() {
    int start = 0;
    while (start < fill) {
        const std::uint8_t type = buffer[start];
        if (!wire::IsKnownType(type)) {
            // Nothing in the stream marks the next message start: drop everything held.
            fill = 0;
            return;
        }
        const Kind& kind = kinds[type];
        if (fill - start < kind.size) {
            break;
        }
        const int clears = clear_count;
        start += kind.handler(receiver, buffer.data() + start, kind.size);
        if (clear_count != clears) {
            return;  // the handler's effects reset the stream; nothing held is valid now
        }
    }
    if (start > 0) {
        std::memmove(buffer.data(), buffer.data() + start, static_cast<std::size_t>(fill - start));
        fill -= start;
    }
}
