#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One track of a standard MIDI file, collected as timed events in any order.
class MidiTrack {
public:
    void name(const std::string& text);
    void tempo(uint32_t tick, uint32_t microsecondsPerQuarter);
    void timeSignature(uint32_t tick, int numerator, int denominatorPower);
    void program(uint32_t tick, int channel, int instrument);
    void control(uint32_t tick, int channel, int controller, int value);
    // A note of the given length in ticks; keys and velocities are clamped to 0..127.
    void note(uint32_t tick, uint32_t length, int channel, int key, int velocity);

    // The track chunk ("MTrk"): events sorted by time, note-offs before note-ons of the same
    // tick so repeated keys retrigger, closed by the end-of-track event after the last one.
    std::string chunk() const;

private:
    struct Event {
        uint32_t tick;
        int order;  // sorts events of one tick: meta and setup, then note-offs, then note-ons
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events_;
};

// A format-1 file with the given tracks and ticks per quarter note.
std::string midiFileBytes(const std::vector<MidiTrack>& tracks, int ticksPerQuarter);
