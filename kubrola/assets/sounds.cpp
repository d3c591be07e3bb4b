/*
 * Synthesizes the game's short sound effects and writes them as mono 16-bit WAV files. Each effect
 * function creates a Synth buffer of fixed length and layers tones and noise into it; writeSounds
 * then renders the buffer and saves it. Rendering scales by the loudest sample, so the amplitudes
 * inside an effect only set the balance between its layers. Nothing is random from run to run, so
 * the same files come out each time.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "files.h"
#include "wav_file.h"

namespace {

// Used both for mixing and for the WAV header; if the two differed, pitch and speed would change.
constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Soft };

double waveValue(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            // asin(sin(phase)) is a triangle between -pi/2 and pi/2, and 2/pi brings it to -1..1.
            return 2.0 / kPi * std::asin(std::sin(phase));
        case Wave::Soft:  // a square wave rounded to its first odd harmonics
            return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
    }
    return 0;
}

// A mono mixing buffer of float samples; every voice adds into it.
class Synth {
public:
    // The length is fixed here. Voices running past the end are cut off there, before their
    // release, so an effect must be long enough for its last voice.
    explicit Synth(double seconds) : samples_(static_cast<size_t>(seconds * kSampleRate), 0.0) {}

    // A tone sweeping exponentially from f0 to f1 with a short attack and exponential decay.
    void tone(double start, double length, double f0, double f1, double amplitude, double decay,
              Wave wave = Wave::Sine, double vibrato = 0) {
        // Phase is summed step by step rather than computed as frequency times time, so it stays
        // continuous while the pitch sweeps or wavers.
        double phase = 0;
        const size_t first = static_cast<size_t>(start * kSampleRate);
        const size_t count = static_cast<size_t>(length * kSampleRate);
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Both frequencies must be positive. From 170 to 60 the pitch passes about 101
            // halfway, an equal ratio on either side. Vibrato is a fraction of the frequency, 5.5
            // times a second.
            const double f =
                f0 * std::pow(f1 / f0, t / length) * (1 + vibrato * std::sin(2 * kPi * 5.5 * t));
            phase += 2 * kPi * f / kSampleRate;
            // The 4 ms rise and 10 ms fall prevent the clicks that a sudden start or stop would
            // make.
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (length - t) / 0.01);
            samples_[first + i] +=
                amplitude * attack * release * std::exp(-t / decay) * waveValue(wave, phase);
        }
    }

    // Low-passed noise with an exponential decay (thumps and whooshes).
    void noise(double start, double length, double amplitude, double decay, double smoothing) {
        // The fixed seed restarts the same sequence for every call.
        uint32_t state = 12345;
        double filtered = 0;
        const size_t first = static_cast<size_t>(start * kSampleRate);
        const size_t count = static_cast<size_t>(length * kSampleRate);
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            state = state * 214013u + 2531011u;
            // Maps the 15-bit value 0..32767 onto -1..1.
            const double white = static_cast<double>((state >> 16) & 0x7FFF) / 16383.5 - 1.0;
            // Moves a fraction of the way toward each new value. A smoothing of 1 leaves the noise
            // unfiltered; smaller values make it duller.
            filtered += (white - filtered) * smoothing;
            const double t = static_cast<double>(i) / kSampleRate;
            const double release = std::min(1.0, (length - t) / 0.01);
            samples_[first + i] += amplitude * release * std::exp(-t / decay) * filtered;
        }
    }

    // Scales to the given peak and converts to 16-bit samples.
    std::vector<int16_t> render(double peak) const {
        // The tiny floor avoids dividing by zero when the buffer is silent.
        double loudest = 1e-9;
        for (double s : samples_) {
            loudest = std::max(loudest, std::abs(s));
        }
        std::vector<int16_t> out;
        out.reserve(samples_.size());
        for (double s : samples_) {
            // A peak of 0.7 puts the loudest sample at 22937. The peak must not exceed 1, or
            // values would no longer fit in 16 bits.
            out.push_back(static_cast<int16_t>(std::lround(s / loudest * peak * 32767)));
        }
        return out;
    }

private:
    std::vector<double> samples_;
};

double note(int midi) {
    // Note 69 is 440 Hz and each 12 steps double it, so 81 is 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Synth actionSound() {  // a soft, bright blip for menu keys
    Synth s(0.09);
    s.tone(0, 0.09, note(84), note(88), 0.6, 0.035);
    // A fainter layer an octave above adds brightness to the start and dies away sooner.
    s.tone(0, 0.05, note(96), note(100), 0.15, 0.015);
    return s;
}

Synth fillSound() {  // a rising sparkle for cleared rows
    Synth s(0.6);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        // Each note starts 0.06 s after the one before, and its length shrinks by as much, so all
        // five end together at 0.6 s as a chord.
        s.tone(0.06 * i, 0.6 - 0.06 * i, note(notes[i]), note(notes[i]), 0.35, 0.16);
        s.tone(0.06 * i, 0.3, note(notes[i] + 12), note(notes[i] + 12), 0.08, 0.06);
    }
    s.noise(0, 0.35, 0.12, 0.12, 0.35);
    return s;
}

Synth fallSound() {  // a short wooden thud for a landing piece
    Synth s(0.18);
    // The falling pitch gives the body of the thud, and the very short noise the knock of contact.
    s.tone(0, 0.18, 170, 60, 0.8, 0.06);
    s.noise(0, 0.05, 0.35, 0.012, 0.25);
    return s;
}

Synth gameOverSound() {  // a slow, falling phrase
    Synth s(1.9);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 3; ++i) {
        s.tone(0.32 * i, 0.3, note(notes[i]), note(notes[i]), 0.4, 0.5, Wave::Triangle, 0.004);
    }
    // The final note begins at 3 * 0.32 = 0.96 s and slides down an octave, with a sine an octave
    // lower beneath it.
    s.tone(0.96, 0.94, note(64), note(52), 0.45, 0.6, Wave::Triangle, 0.012);
    s.tone(0.96, 0.94, note(52), note(40), 0.25, 0.6, Wave::Sine);
    return s;
}

Synth bonusSound() {  // a shimmering trill when a bonus shows up or goes away
    Synth s(0.45);
    for (int i = 0; i < 6; ++i) {
        const int n = i % 2 == 0 ? 91 : 96;
        // Each note lasts twice the step between notes, so neighbours overlap and blend. The
        // amplitude falls from 0.3 to 0.15 over the six.
        s.tone(0.06 * i, 0.12, note(n), note(n), 0.3 * (1.0 - 0.1 * i), 0.05);
    }
    return s;
}

Synth getBonusSound() {  // a two-note coin chime for a collected bonus
    Synth s(0.55);
    s.tone(0, 0.09, note(83), note(83), 0.3, 0.2, Wave::Soft);
    // Starts 5 ms before the first note ends, so no gap is heard between them.
    s.tone(0.085, 0.46, note(88), note(88), 0.3, 0.17, Wave::Soft);
    s.tone(0.085, 0.46, note(100), note(100), 0.06, 0.1);
    return s;
}

}  // namespace

bool writeSounds(const std::string& folder) {
    struct Effect {
        const char* file;
        Synth synth;
    };
    // The effects are all synthesized here, before the first file is written.
    const Effect effects[] = {
        {"action.wav", actionSound()}, {"fill.wav", fillSound()},
        {"fall.wav", fallSound()},     {"gameover.wav", gameOverSound()},
        {"bonus.wav", bonusSound()},   {"getbonus.wav", getBonusSound()},
    };
    bool ok = true;
    for (const Effect& e : effects) {
        ok = writeFile(folder + "/" + e.file, wavFileBytes(e.synth.render(0.7), kSampleRate)) && ok;
    }
    return ok;
}
