#include "net/message_codec.h"

#include <cstring>
#include <span>

namespace {

using Handler = void (*)(MessageReceiver& receiver, const std::uint8_t* message);

// Decodes one message of kType, whose size the size table gives, and hands it to receiver.
template <wire::MessageType kType, auto kDecode, auto kApply>
void Handle(MessageReceiver& receiver, const std::uint8_t* message) {
    constexpr int kSize = wire::kMessageSizes[static_cast<int>(kType)];
    (receiver.*kApply)(kDecode(std::span<const std::uint8_t, kSize>(message, kSize)));
}

// Indexed by the type byte, as wire::kMessageSizes is.
constexpr std::array<Handler, wire::kMessageTypeCount> kHandlers = {
    &Handle<wire::MessageType::kBoard, &wire::DecodeBoard, &MessageReceiver::OnBoardMessage>,
    &Handle<wire::MessageType::kPiece, &wire::DecodePiece, &MessageReceiver::OnPieceMessage>,
    &Handle<wire::MessageType::kPenalty, &wire::DecodePenalty, &MessageReceiver::OnPenaltyMessage>,
    &Handle<wire::MessageType::kStats, &wire::DecodeStats, &MessageReceiver::OnStatsMessage>,
    &Handle<wire::MessageType::kSettings, &wire::DecodeSettings,
            &MessageReceiver::OnSettingsMessage>,
};

}  // namespace

MessageCodec::MessageCodec(MessageReceiver& receiver) : receiver(receiver) {}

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
        const int size = wire::kMessageSizes[type];
        if (fill - start < size) {
            break;
        }
        const int clears = clear_count;
        kHandlers[type](receiver, buffer.data() + start);
        start += size;
        if (clear_count != clears) {
            return;  // the handler's effects reset the stream; nothing held is valid now
        }
    }
    if (start > 0) {
        std::memmove(buffer.data(), buffer.data() + start, static_cast<std::size_t>(fill - start));
        fill -= start;
    }
}
