/*
 * Serialises timed MIDI events into the bytes of a standard MIDI file. The MidiTrack methods
 * encode each message at once and store it with its tick and a sort order. chunk() sorts a copy,
 * turns absolute ticks into delta times and adds the length header, and midiFileBytes() joins the
 * chunks behind the file header.
 */
#include "midi_file.h"

#include <algorithm>

namespace {

uint8_t clamp7(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Writes seven bits a byte, most significant group first, with the top bit set on all but the last
// byte. The groups are collected in reverse: 480 gives 0x60, then 0x83, and is written as 83 60.
// Five bytes hold any 32-bit value.
void putVariable(std::string& out, uint32_t value) {
    char bytes[5];
    int count = 0;
    bytes[count++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0) {
        bytes[count++] = static_cast<char>(0x80 | (value & 0x7F));
    }
    while (count > 0) {
        out += bytes[--count];
    }
}

constexpr int kOrderSetup = 0;
constexpr int kOrderNoteOff = 1;
constexpr int kOrderNoteOn = 2;

}  // namespace

// The text must be at most 127 bytes, as its length is written as a single byte without a
// continuation bit.
void MidiTrack::name(const std::string& text) {
    std::vector<uint8_t> bytes{0xFF, 0x03, static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    events_.push_back({0, kOrderSetup, bytes});
}

// The tempo is a 24-bit big-endian number: 500000 becomes 07 A1 20.
void MidiTrack::tempo(uint32_t tick, uint32_t us) {
    events_.push_back({tick,
                       kOrderSetup,
                       {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16),
                        static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)}});
}

// The denominator is given as a power of two, so 4 and 2 mean 4/4.
void MidiTrack::timeSignature(uint32_t tick, int numerator, int denominatorPower) {
    events_.push_back({tick,
                       kOrderSetup,
                       {0xFF, 0x58, 0x04, clamp7(numerator), clamp7(denominatorPower), 24, 8}});
}

void MidiTrack::program(uint32_t tick, int channel, int instrument) {
    events_.push_back(
        {tick, kOrderSetup, {static_cast<uint8_t>(0xC0 | (channel & 0x0F)), clamp7(instrument)}});
}

void MidiTrack::control(uint32_t tick, int channel, int controller, int value) {
    events_.push_back(
        {tick,
         kOrderSetup,
         {static_cast<uint8_t>(0xB0 | (channel & 0x0F)), clamp7(controller), clamp7(value)}});
}

void MidiTrack::note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    const uint8_t status = static_cast<uint8_t>(channel & 0x0F);
    events_.push_back(
        {tick, kOrderNoteOn, {static_cast<uint8_t>(0x90 | status), clamp7(key), clamp7(velocity)}});
    events_.push_back(
        {tick + length, kOrderNoteOff, {static_cast<uint8_t>(0x80 | status), clamp7(key), 0x40}});
}

std::string MidiTrack::chunk() const {
    std::vector<Event> sorted = events_;
    // The sort is stable, so setup events of one tick keep the order in which they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    uint32_t now = 0;
    for (const Event& e : sorted) {
        putVariable(body, e.tick - now);
        now = e.tick;
        body.append(e.bytes.begin(), e.bytes.end());
    }
    // The explicit length is needed because the text starts and ends with a zero byte.
    body += std::string("\x00\xFF\x2F\x00", 4);
    std::string out = "MTrk";
    // The length counts the body only, so the body must be complete first.
    put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string midiFileBytes(const std::vector<MidiTrack>& tracks, int ticksPerQuarter) {
    std::string out = "MThd";
    put32(out, 6);
    out += static_cast<char>(0);
    out += static_cast<char>(1);  // format 1: tracks play together
    out += static_cast<char>((tracks.size() >> 8) & 0xFF);
    out += static_cast<char>(tracks.size() & 0xFF);
    out += static_cast<char>((ticksPerQuarter >> 8) & 0xFF);
    out += static_cast<char>(ticksPerQuarter & 0xFF);
    for (const MidiTrack& track : tracks) {
        out += track.chunk();
    }
    return out;
}
