// What a song's text tells about a tune without playing it: the notes each
// instrument plays and how high they sound, which instruments make up the
// lead, the bass and the drums, and how each of them sounds, in words that
// two songs can be compared by.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/music/song.h"

using InstrumentSet = std::array<bool, max_instruments + 1>;  // indexed 1..31

struct NotePlayed {
    int position = 0;    // order position
    int channel = 0;     // 0..3
    int instrument = 0;  // 1..31, the channel's instrument at the time
    uint16_t period = 0;
};

// Every note in play order, the whole order once, each channel keeping its
// instrument from note to note as the player does; rows after a pattern
// break are not played.
std::vector<NotePlayed> notes_played(const Song& song);

// The part of each instrument. Without a part=lead the lead is instrument 01
// (if pitched); without a part=bass the bass is every instrument whose name
// begins with "bass", as the older songs have it.
std::array<Part, max_instruments + 1> parts_of(const Song& song);

// The instruments of `part`, or of the drums (kick, snare and hat together).
InstrumentSet instruments_of(const Song& song, Part part);
InstrumentSet drum_instruments(const Song& song);

// The pitch a pitched instrument sounds at `period`, in Hz: one cycle of
// `cycle` samples played at the period's rate.
double heard_hz(const InstrumentSettings& settings, uint16_t period);
// The nearest equal-tempered note (MIDI numbering, 60 = C4) and its name.
int midi_note(double hz);
std::string midi_name(int midi);

// An instrument's sound in words: its wave and every setting but volume and
// finetune, so that the same sound at another level reads the same.
std::string sound_of(const InstrumentSettings& settings);

// A drum as heard: its sound and the note it is played at most.
std::string drum_sound(const Song& song, int instrument, const std::vector<NotePlayed>& notes);

// The lead's notes in play order as notes heard, a repeated note once.
std::vector<int> lead_melody(const Song& song, const std::vector<NotePlayed>& notes);

// The lead's bars in a pass (from the loop position on, bars counted by the
// metre line from there): `bars` that start at least one lead note, and of
// them the `fresh` ones, whose notes (their rows in the bar and their steps
// from the bar's first note) no earlier bar of the pass has, in any key.
struct LeadBars {
    int bars = 0;
    int fresh = 0;
};
LeadBars lead_bars(const Song& song);

// The positions of the pass (order positions) where the lead starts a note.
std::vector<int> lead_positions(const Song& song);

// The key line in words, "D major"; "-" without one.
std::string key_name(const Song& song);

// The most notes in a row that two melodies share, in any key: one more than
// the longest run of the same intervals in both.
int shared_notes(const std::vector<int>& a, const std::vector<int>& b);
