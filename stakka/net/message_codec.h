#pragma once
// Reassembles the received byte stream into whole messages and hands each to a receiver.

#include <array>
#include <cstdint>

#include "net/message_receiver.h"
#include "net/wire_format.h"

class MessageCodec {
public:
    static constexpr int kBufferSize = 65536;
    // A chunk that would bring the fill to this many bytes or more is dropped whole.
    static constexpr int kFillLimit = 65534;

    // The receiver must outlive the codec.
    explicit MessageCodec(MessageReceiver& receiver);
    MessageCodec(const MessageCodec&) = delete;
    MessageCodec& operator=(const MessageCodec&) = delete;

    // Appends the bytes and applies every complete message at once; returns the bytes kept
    // for a message still incomplete. A negative length or null bytes add nothing.
    int Receive(const std::uint8_t* bytes, int length);

    int Fill() const { return fill; }
    // Forgets a partial message, so a new connection starts on a message boundary.
    void Clear() {
        fill = 0;
        ++clear_count;
    }

private:
    void Decode();

    std::array<std::uint8_t, kBufferSize> buffer{};
    int fill = 0;
    bool decoding = false;
    int clear_count = 0;
    MessageReceiver& receiver;
};
