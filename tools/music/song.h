// A song source as the composer reads it: title, tempo, instruments,
// patterns and the order list (the text form is described in
// assets/music/README.md).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int song_channels = 4;
constexpr int pattern_rows = 64;
constexpr int max_instruments = 31;
constexpr int max_patterns = 64;    // what an "M.K." module can hold
constexpr int max_orders = 127;     // one more is taken by the loop jump
constexpr int default_speed = 6;    // ticks a row when a module starts
constexpr int default_tempo = 125;  // beats a minute when a module starts

// How an instrument's sample is synthesised.
enum class Wave { sine, triangle, saw, square, pulse, organ, kick, snare, hat };

// What an instrument plays in the tune, for the soundtrack report: the one
// lead, the bass, and the drums (kick, snare and hat waves are drums of their
// kind unless told otherwise; a pitched "tick" can be a hat).
enum class Part { none, lead, bass, kick, snare, hat };

// The modes a key line can name.
enum class Mode { major, minor, dorian, phrygian, lydian, mixolydian };

// What a section of the order is to the tune's form.
enum class SectionRole { theme, variation, contrast, link };

struct InstrumentSettings {
    int line = 0;      // where it is defined, for messages
    std::string name;  // at most 22 characters
    Wave wave = Wave::sine;
    int volume = 64;   // default volume 0..64
    int finetune = 0;  // -8..7, eighths of a semitone
    // Pitched waves: one cycle of `cycle` samples is looped at the
    // sustain level after the attack and the decay.
    int cycle = 32;     // 32 sounds the written note, 64 an octave lower
    int harmonics = 0;  // band limit; 0 keeps what the cycle can carry
    double width = 50;  // pulse duty in percent
    double attack_ms = 2;
    double decay_ms = 0;   // from the peak down to the sustain level
    double sustain = 100;  // percent of the peak held by the loop; 0 ends the sample
    // Drums: a one-shot sample rendered for playing at note `rate_period`.
    double start_hz = 0;  // kick: pitch sweep from start to end
    double end_hz = 0;
    double tone_hz = 0;       // snare: the drum head under the noise
    double noise = 0;         // snare: share of noise, percent
    double length_ms = 0;     // drums: how long the hit rings
    int rate_period = 428;    // the note a drum is meant for (C-2 unless told)
    Part part = Part::none;   // set by part=, or by a drum wave
    bool part_given = false;  // part= was written
};

// One cell of a pattern: note as a period (0 for none), instrument 0..31,
// effect command 0..15 and its parameter. An empty cell is all zeros.
struct Cell {
    uint16_t period = 0;
    uint8_t instrument = 0;
    uint8_t effect = 0;
    uint8_t parameter = 0;
    bool has_effect() const { return effect != 0 || parameter != 0; }
};

using Row = std::array<Cell, song_channels>;

struct Pattern {
    int line = 0;
    std::string name;
    std::array<Row, pattern_rows> rows{};
};

// A named run of patterns that the order can play as one: a theme, its
// variation, a contrasting section or a link (an intro, a turnaround, a break).
struct Section {
    int line = 0;
    std::string name;
    SectionRole role = SectionRole::theme;
    std::vector<int> patterns;  // indices into `patterns`
};

struct Song {
    std::string path;           // for messages
    std::string title;          // at most 20 characters
    int speed = default_speed;  // ticks a row
    int tempo = default_tempo;  // beats a minute (four rows a beat at speed 6)
    int key_tonic = -1;         // 0 = C .. 11 = B; -1 when no key line
    Mode mode = Mode::major;
    int metre_beats = 4;                                                // beats a bar
    int metre_unit = 4;                                                 // the note that counts a beat: 4 or 8
    std::array<InstrumentSettings, max_instruments + 1> instruments{};  // 1..31
    std::array<bool, max_instruments + 1> defined{};
    std::vector<Pattern> patterns;
    std::vector<int> order;  // indices into `patterns`
    int loop = 0;            // the order position the song returns to
    std::vector<Section> sections;
    // For each order position: the section it is played as (-1 for a pattern
    // named in the order by itself) and the order entry it comes from, so
    // that "A A" is two plays of section A.
    std::vector<int> order_section;
    std::vector<int> order_entry;
};

// Rows a bar by the metre line: a quarter note is four rows, three in a
// shuffle at speed 8.
int bar_rows(const Song& song);

// ProTracker periods of C-1 .. B-3 (finetune 0).
constexpr std::array<uint16_t, 36> note_periods{
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

// The period of a note name such as "C-2" or "F#3"; 0 when it is none.
uint16_t period_of_note(std::string_view name);

// Parses a song source. On a fault returns false with `error` set to
// "<path>:<line>: <problem>".
bool parse_song(std::string_view text, const std::string& path, Song& song, std::string& error);
