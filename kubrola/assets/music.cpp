/*
 * Arranges four tunes from short chord and melody strings and writes each as a MIDI file. For each
 * tune writeMusic() creates an Arranger, and arrange() walks the tune's form string, calling
 * intro(), section() and ending() in playing order. These append notes at the shared bar counter
 * bar_ and move it on, so the order of calls is the order of the music. Melody and accompaniment
 * are derived from the parsed text bar by bar. A tune whose melody does not fit its bars is
 * reported and not written, while the others still are.
 */
#include "music.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include "files.h"
#include "midi_file.h"

namespace {

// All note times are in these ticks: an eighth is 240 and a bar 1920.
constexpr int kTicksPerQuarter = 480;
constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kEighthsPerBar = 8;
constexpr int kBar = kEighth * kEighthsPerBar;
// Channels count from zero here, so this is General MIDI's percussion channel 10, where the key
// selects the drum.
constexpr int kDrumChannel = 9;

// The values serve both as MIDI channels and as indexes into the constructor's tables, and track()
// derives the track from them, so all three must change together.
enum Channel { kLead = 0, kComp = 1, kPad = 2, kBass = 3, kArpeggio = 4, kHarmony = 5 };

// General MIDI programs and drum keys used by the arrangements.
struct Instruments {
    // Program numbers count from zero. The arpeggio sounds only in calm tunes; the comp plays
    // off-beats in the others and joins the final chord in both.
    int lead, leadRepeat, comp, pad, bass, arpeggio, harmony;
};
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51;

// Both strings must describe the same number of bars, or section() rejects the tune.
struct Section {
    const char* chords;  // one chord a bar: root, optional # or b, optional m or 7
    const char* melody;  // bars split by '|', notes as C5/2 (pitch/eighths) or r/2
};

struct Tune {
    const char* file;
    const char* title;
    int bpm;
    bool calm;  // calm tunes have no drums and arpeggiate instead of driving the bass
    Instruments instruments;
    // The intro and the ending borrow their chords from a; b is heard only where the form names
    // it.
    Section a, b;
    const char* form;  // I intro, A and B sections, E ending
};

// The menu theme is slow and soft; the game tracks rise in tempo from one to three.
const Tune kTunes[] = {
    {"music_m.mid",
     "Kubrola menu",
     84,
     true,
     {11, 73, 0, 49, 32, 46, 71},
     {"Am F C G Am F G C",
      "E5/3 D5/1 C5/2 E5/2 | A5/4 G5/2 F5/2 | E5/3 D5/1 C5/2 D5/2 | B4/6 G4/2 |"
      "A4/2 C5/2 E5/2 A5/2 | G5/3 F5/1 E5/2 C5/2 | D5/2 E5/2 F5/2 B4/2 | C5/6 r/2"},
     {"F G Em Am Dm G C C",
      "A5/3 G5/1 F5/2 C5/2 | D5/3 E5/1 F5/2 G5/2 | G5/4 E5/2 B4/2 | C5/3 D5/1 E5/4 |"
      "F5/3 E5/1 D5/2 A4/2 | B4/2 D5/2 G5/2 F5/2 | E5/8 | r/4 G4/2 B4/2"},
     "IAABAE"},
    {"music_1.mid",
     "Kubrola game 1",
     132,
     false,
     {80, 81, 5, 50, 38, 0, 61},
     {"Em C D Bm Em C D Em",
      "E5/1 E5/1 G5/1 E5/1 B5/2 A5/1 G5/1 | E5/2 C5/1 E5/1 G5/2 E5/2 |"
      "D5/1 D5/1 F#5/1 D5/1 A5/2 G5/1 F#5/1 | D5/4 r/2 B4/2 |"
      "E5/1 E5/1 G5/1 E5/1 B5/2 A5/1 G5/1 | C6/2 B5/1 A5/1 G5/2 E5/2 |"
      "F#5/1 G5/1 A5/1 F#5/1 D5/2 E5/1 F#5/1 | E5/6 r/2"},
     {"Am D G Em Am D G B",
      "A5/2 C6/2 B5/1 A5/1 G5/2 | F#5/2 A5/2 D5/4 | G5/2 B5/2 A5/1 G5/1 F#5/2 |"
      "E5/2 G5/2 B5/4 | A5/1 B5/1 C6/2 B5/1 A5/1 G5/2 | F#5/1 G5/1 A5/2 D6/4 |"
      "B5/2 G5/2 A5/1 G5/1 F#5/1 E5/1 | D#5/4 F#5/2 B5/2"},
     "IAABABAE"},
    {"music_2.mid",
     "Kubrola game 2",
     144,
     false,
     {62, 56, 7, 48, 33, 0, 65},
     {"D Bm G A D Bm A D",
      "F#5/1 A5/1 r/1 A5/1 B5/1 A5/1 F#5/2 | D5/1 F#5/1 r/1 F#5/1 B5/2 A5/2 |"
      "G5/1 B5/1 r/1 B5/1 D6/2 B5/1 G5/1 | A5/3 G5/1 F#5/2 E5/2 |"
      "F#5/1 A5/1 r/1 A5/1 B5/1 A5/1 F#5/2 | D5/1 F#5/1 r/1 F#5/1 B5/2 D6/2 |"
      "C#6/1 B5/1 A5/1 G5/1 F#5/2 E5/2 | D5/6 r/2"},
     {"G A F#m Bm Em A D D",
      "B5/2 A5/1 G5/1 D5/2 G5/2 | A5/2 G5/1 F#5/1 E5/2 C#5/2 | F#5/2 E5/1 F#5/1 A5/2 C#6/2 |"
      "B5/6 F#5/2 | G5/2 F#5/1 E5/1 B4/2 E5/2 | A5/2 G5/1 F#5/1 E5/2 C#5/2 |"
      "D5/2 F#5/2 A5/2 D6/2 | D6/4 r/4"},
     "IAABABAE"},
    {"music_3.mid",
     "Kubrola game 3",
     156,
     false,
     {30, 81, 29, 91, 39, 0, 87},
     {"Am Am F G Am Am F E",
      "A4/1 C5/1 E5/1 A5/1 G5/2 E5/2 | A5/1 G5/1 E5/1 C5/1 D5/2 E5/2 | F5/2 E5/1 D5/1 C5/2 A4/2 |"
      "B4/2 D5/2 G5/4 | A4/1 C5/1 E5/1 A5/1 G5/2 E5/2 | C6/2 B5/1 A5/1 G5/2 E5/2 |"
      "F5/2 A5/2 C6/2 A5/2 | G#5/4 E5/4"},
     {"Dm G C Am Dm E7 Am E",
      "D5/2 F5/2 A5/2 D6/2 | B5/2 G5/2 D5/2 G5/2 | C6/3 B5/1 A5/2 G5/2 | A5/4 E5/4 |"
      "D6/1 C6/1 A5/1 F5/1 D5/2 F5/2 | E5/2 G#5/2 B5/2 D6/2 | C6/2 B5/1 A5/1 E5/2 C5/2 |"
      "B4/4 G#4/4"},
     "IAABABAE"},
};

// Gives semitones above C, so C is 0 and A is 9. The letter must be A to G in either case, as it
// indexes the table directly.
int pitchClass(char letter) {
    static const int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return kClasses[std::toupper(static_cast<unsigned char>(letter)) - 'A'];
}

struct Chord {
    int root;  // pitch class
    bool minor;
    bool seventh;
};

// Splits at white space and reads the suffixes after the root letter in any order: "F#m" gives
// root 6 and minor, "E7" gives root 4 and seventh.
std::vector<Chord> parseChords(const char* text) {
    std::vector<Chord> chords;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        Chord c{pitchClass(word[0]), false, false};
        for (size_t i = 1; i < word.size(); ++i) {
            c.root += word[i] == '#' ? 1 : word[i] == 'b' ? -1 : 0;
            c.minor = c.minor || word[i] == 'm';
            c.seventh = c.seventh || word[i] == '7';
        }
        // Keeps the root in 0..11 when a flat or sharp crosses the octave: Cb is -1 before this
        // and 11 after.
        c.root = (c.root + 12) % 12;
        chords.push_back(c);
    }
    return chords;
}

struct Note {
    int key;  // -1 for a rest
    int eighths;
};

// Notes of one melody; bars that do not add up to a whole bar are reported by an empty result.
std::vector<std::vector<Note>> parseMelody(const char* text) {
    // Starts with one empty bar to take the notes before the first bar line.
    std::vector<std::vector<Note>> bars(1);
    std::string spaced;
    for (const char* c = text; *c != '\0'; ++c) {
        // Puts spaces around each bar line so that it reads as its own word. The melodies need
        // this where adjacent literals join without a space, as in "|A4/2".
        spaced += *c == '|' ? std::string(" | ") : std::string(1, *c);
    }
    std::istringstream in(spaced);
    std::string word;
    while (in >> word) {
        if (word == "|") {
            bars.emplace_back();
            continue;
        }
        const size_t slash = word.find('/');
        Note n{-1, std::atoi(word.c_str() + slash + 1)};
        if (word[0] != 'r') {
            int key = pitchClass(word[0]);
            size_t i = 1;
            for (; word[i] == '#' || word[i] == 'b'; ++i) {
                key += word[i] == '#' ? 1 : -1;
            }
            // Octave numbers start at -1 for key 0, so C4 is 60. A4 gives 9 + 12 * 5 = 69, and D#5
            // gives 3 + 12 * 6 = 75. The octave is a single digit after the accidentals.
            n.key = key + 12 * (word[i] - '0' + 1);
        }
        bars.back().push_back(n);
    }
    // One wrong bar discards the whole melody. A bar line at the very end would also do so, since
    // it opens a bar that totals 0.
    for (const auto& bar : bars) {
        int total = 0;
        for (const Note& n : bar) {
            total += n.eighths;
        }
        if (total != kEighthsPerBar) {
            return {};
        }
    }
    return bars;
}

// Chord tones from the root upward: root, third, fifth and (for sevenths) the flat seventh.
std::vector<int> chordKeys(const Chord& c, int baseOctaveKey) {
    // The tones are not wrapped into one octave, so they rise from the root: Am on base 60 gives
    // 69, 72, 76.
    std::vector<int> keys{c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
    if (c.seventh) {
        keys.push_back(c.root + 10);
    }
    for (int& k : keys) {
        k += baseOctaveKey;
    }
    return keys;
}

// Holds the growing tracks of one tune and the bar at which the next part starts. It keeps a
// reference to the tune, which must outlive it.
class Arranger {
public:
    explicit Arranger(const Tune& tune) : tune_(tune), tracks_(8) {
        tracks_[0].name(tune.title);
        // MIDI states tempo as microseconds per quarter note: 84 bpm gives 714285.
        tracks_[0].tempo(0, 60000000u / static_cast<uint32_t>(tune.bpm));
        tracks_[0].timeSignature(0, 4, 2);
        const Instruments& in = tune.instruments;
        const int programs[] = {in.lead, in.comp, in.pad, in.bass, in.arpeggio, in.harmony};
        const int volumes[] = {100, 70, 64, 100, 72, 74};
        const int pans[] = {64, 44, 84, 64, 76, 52};
        // The three tables are in Channel order. Controllers 7, 10 and 91 are volume, pan and
        // reverb; a pan of 64 is the centre.
        for (int ch = kLead; ch <= kHarmony; ++ch) {
            MidiTrack& t = track(ch);
            t.program(0, ch, programs[ch]);
            t.control(0, ch, 7, volumes[ch]);
            t.control(0, ch, 10, pans[ch]);
            t.control(0, ch, 91, tune.calm ? 70 : 40);
        }
        track(kDrumChannel).control(0, kDrumChannel, 7, 90);
    }

    // Returns false before it adds a note or moves bar_ if the melody and chords differ in length,
    // which is also how a melody rejected by parseMelody() shows up here.
    bool section(const Section& s, bool withMelody, int pass) {
        const auto chords = parseChords(s.chords);
        const auto melody = parseMelody(s.melody);
        if (melody.size() != chords.size()) {
            return false;
        }
        // The first pass keeps the program set in the constructor. Later ones alternate: pass 1
        // takes leadRepeat, pass 2 lead again. The change shares a tick with the first note but
        // sorts ahead of it.
        if (pass > 0) {
            track(kLead).program(
                bar_ * kBar, kLead,
                pass % 2 == 1 ? tune_.instruments.leadRepeat : tune_.instruments.lead);
        }
        for (size_t i = 0; i < chords.size(); ++i) {
            if (withMelody) {
                // From the third section on a second voice joins the tune.
                melodyBar(melody[i], chords[i], pass >= 2);
            }
            accompany(chords[i], i == 0, i + 1 == chords.size());
            ++bar_;
        }
        return true;
    }

    // Plays at most four bars of accompaniment without melody. It passes no section end, so there
    // is no snare fill before the tune enters.
    void intro(const Section& s) {
        const auto chords = parseChords(s.chords);
        for (size_t i = 0; i < 4 && i < chords.size(); ++i) {
            accompany(chords[i], i == 0, false);
            ++bar_;
        }
    }

    // Takes the section's last chord as the closing chord and holds it for two bars, so the chord
    // text must not be empty. After Em the bass plays 40 and the lead 76.
    void ending(const Section& s) {
        const Chord tonic = parseChords(s.chords).back();
        const uint32_t at = bar_ * kBar;
        for (int key : chordKeys(tonic, 60)) {
            track(kPad).note(at, 2 * kBar, kPad, key, 70);
            track(kComp).note(at, kBar, kComp, key, 80);
        }
        track(kBass).note(at, 2 * kBar, kBass, tonic.root + 36, 100);
        track(kLead).note(at, 2 * kBar, kLead, tonic.root + 72, 90);
        if (!tune_.calm) {
            track(kDrumChannel).note(at, kEighth, kDrumChannel, kCrash, 110);
            track(kDrumChannel).note(at, kEighth, kDrumChannel, kKick, 110);
        }
        // Accounts for the two bars the held notes fill.
        bar_ += 2;
    }

    std::string bytes() const {
        std::vector<MidiTrack> all = tracks_;
        return midiFileBytes(all, kTicksPerQuarter);
    }

private:
    // Track 0 holds title, tempo and time signature, so voices 0 to 5 use tracks 1 to 6, and drum
    // channel 9 maps to the last one.
    MidiTrack& track(int channel) {
        return channel == kDrumChannel ? tracks_[7] : tracks_[static_cast<size_t>(channel) + 1];
    }

    // The highest tone of the chord at least a minor third below key: a consonant second voice.
    static int harmonyBelow(int key, const Chord& c) {
        int best = -1;
        for (int tone : chordKeys(c, 0)) {
            // Climbs by octaves from each chord tone up to key - 3. For key 76 over Am the tones
            // reach 69, 72 and 64, so the result is 72.
            for (int k = tone; k <= key - 3; k += 12) {
                best = std::max(best, k);
            }
        }
        return best;
    }

    void melodyBar(const std::vector<Note>& notes, const Chord& chord, bool harmonise) {
        uint32_t at = bar_ * kBar;
        // Position in the bar, which sets the velocity: eighths 0 and 4 get 104, 2 and 6 get 92,
        // odd ones 84.
        int eighth = 0;
        for (const Note& n : notes) {
            const uint32_t length = static_cast<uint32_t>(n.eighths * kEighth);
            if (n.key >= 0) {
                // Accent the beats so the line swings with the drums.
                const int velocity = eighth % 4 == 0 ? 104 : eighth % 2 == 0 ? 92 : 84;
                // Sounds nine tenths of the written length, 432 of 480 ticks for a quarter, so
                // repeated notes are heard separately.
                track(kLead).note(at, length - length / 10, kLead, n.key, velocity);
                if (harmonise) {
                    // The second voice is 24 softer, which keeps the tune in front.
                    track(kHarmony).note(at, length - length / 10, kHarmony,
                                         harmonyBelow(n.key, chord), velocity - 24);
                }
            }
            // Rests advance the time too, though they add no note.
            at += length;
            eighth += n.eighths;
        }
    }

    void accompany(const Chord& c, bool sectionStart, bool sectionEnd) {
        const uint32_t at = bar_ * kBar;
        // Roots from G up start an octave lower, which keeps chord roots between 55 (G) and 66
        // (F#) and avoids large jumps between chords.
        const auto keys = chordKeys(c, c.root < 7 ? 60 : 48);
        for (int key : keys) {
            // Stops 20 ticks early so that a key shared with the next chord is released before it
            // is struck again.
            track(kPad).note(at, kBar - 20, kPad, key, tune_.calm ? 62 : 52);
        }
        if (tune_.calm) {
            calmBar(c, at, keys);
        } else {
            drivingBar(c, at, keys, sectionStart, sectionEnd);
        }
    }

    // The bass plays the root for the first half of the bar and the fifth above it, 36 + 7 = 43,
    // for the second.
    void calmBar(const Chord& c, uint32_t at, const std::vector<int>& keys) {
        track(kBass).note(at, kBar / 2 - 30, kBass, c.root + 36, 90);
        track(kBass).note(at + kBar / 2, kBar / 2 - 30, kBass, c.root + 43, 80);
        const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};  // up and down over two octaves
        for (int i = 0; i < kEighthsPerBar; ++i) {
            const int step = pattern[i];
            // The remainder picks the chord tone and the quotient the octave, so step 4 is the
            // third, one octave up. Am runs 69, 72, 76, 81, 84 and back. Taking the remainder by 3
            // leaves out a seventh.
            const int key = keys[static_cast<size_t>(step) % 3] + 12 * (step / 3) + 12;
            // Each note lasts two eighths and overlaps the next, so the last one rings into the
            // following bar. The first is slightly louder to mark the bar.
            track(kArpeggio).note(at + i * kEighth, kEighth * 2, kArpeggio, key, 58 + 6 * (i == 0));
        }
    }

    // Lays bass, chord stabs and drums over one grid of eighths, where even steps are the beats
    // and odd steps the off-beats.
    void drivingBar(const Chord& c, uint32_t at, const std::vector<int>& keys, bool sectionStart,
                    bool sectionEnd) {
        MidiTrack& drums = track(kDrumChannel);
        for (int i = 0; i < kEighthsPerBar; ++i) {
            const uint32_t t = at + i * kEighth;
            // Octave-jumping eighths in the bass drive the game tracks.
            const int bassKey = c.root + 36 + (i % 2 == 1 ? 12 : 0);
            // Stops 40 ticks short to keep the eighths detached. Over Em the keys alternate
            // between 40 and 52, with the lower one louder.
            track(kBass).note(t, kEighth - 40, kBass, bassKey, i % 2 == 0 ? 108 : 88);
            if (i % 2 == 1) {  // chord stabs on the off-beats
                for (int key : keys) {
                    track(kComp).note(t, kEighth - 60, kComp, key + 12, 70);
                }
            }
            // The hi-hat opens on the last eighth, leading into the next bar.
            drums.note(t, kEighth / 2, kDrumChannel, i == 7 ? kOpenHat : kClosedHat,
                       i % 2 == 0 ? 80 : 60);
            if (i == 0 || i == 4 || i == 5) {
                drums.note(t, kEighth / 2, kDrumChannel, kKick, i == 5 ? 90 : 112);
            }
            // The fill plays two sixteenths an eighth, with velocities 80, 70 rising to 110, 106.
            // It replaces the snare hit on step 6, while the one on step 2 still sounds.
            if (sectionEnd && i >= 4) {  // a rising snare fill leads into the next section
                drums.note(t, kEighth / 2, kDrumChannel, kSnare, 80 + 10 * (i - 4));
                drums.note(t + kEighth / 2, kEighth / 2, kDrumChannel, kSnare, 70 + 12 * (i - 4));
            } else if (i == 2 || i == 6) {
                drums.note(t, kEighth / 2, kDrumChannel, kSnare, 104);
            }
        }
        // A crash marks the first bar of a section or intro; other bars get a softer ride.
        if (sectionStart) {
            drums.note(at, kEighth, kDrumChannel, kCrash, 100);
        } else {
            drums.note(at, kEighth, kDrumChannel, kRide, 70);
        }
    }

    const Tune& tune_;
    std::vector<MidiTrack> tracks_;  // conductor, the six voices, drums
    // First bar not yet filled. All voices take their start tick from it, so each part must
    // advance it by exactly the bars it wrote.
    uint32_t bar_ = 0;
};

// Plays the form letter by letter and stops at the first section that fails. "IAABAE" gives 4 + 4
// * 8 + 2 = 38 bars.
bool arrange(const Tune& tune, Arranger& arranger) {
    // Counts A and B sections together, so in "IAAB" the B is pass 2 and already has the second
    // voice. Intro and ending do not count.
    int pass = 0;
    for (const char* part = tune.form; *part != '\0'; ++part) {
        switch (*part) {
            case 'I':
                arranger.intro(tune.a);
                break;
            case 'A':
                if (!arranger.section(tune.a, true, pass++)) {
                    return false;
                }
                break;
            case 'B':
                if (!arranger.section(tune.b, true, pass++)) {
                    return false;
                }
                break;
            case 'E':
                arranger.ending(tune.a);
                break;
        }
    }
    return true;
}

}  // namespace

bool writeMusic(const std::string& folder) {
    bool ok = true;
    for (const Tune& tune : kTunes) {
        // A new Arranger for each tune starts with fresh tracks at bar 0.
        Arranger arranger(tune);
        if (!arrange(tune, arranger)) {
            std::fprintf(stderr, "%s: a melody bar does not fill its bar\n", tune.file);
            ok = false;
            continue;
        }
        // The write comes before && so that an earlier failure does not skip it.
        ok = writeFile(folder + "/" + tune.file, arranger.bytes()) && ok;
    }
    return ok;
}
