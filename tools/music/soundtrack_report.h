// The soundtrack report: for each tune its form, loudness, sections, parts
// and voice, and the rules a tune or the set breaks. What the song's text
// tells (TuneFacts) is read here; what is heard (TuneSound) is measured from
// renders of the tune and of its parts alone (report_run.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/music/song.h"
#include "tools/music/sound_measure.h"

enum class TuneRole { title, world, ending, game_over };
TuneRole role_of_slot(int slot);

// A section as the report groups the pass (the order positions from the loop
// position on): a section of the song, or a pattern the order names by itself.
struct SectionGroup {
    std::string name;
    bool is_section = false;
    SectionRole role = SectionRole::link;
    std::vector<int> positions;  // order positions in the pass
    int plays = 0;               // how often the order plays it in a pass
    std::set<int> patterns;
};

constexpr int max_groups = 128;

struct TuneFacts {
    int slot = 0;
    std::string path;
    std::string title;
    int tempo = 0;              // the tempo line, beats a minute
    int speed = default_speed;  // ticks a row; a swung tune may count three rows a beat at 8
    std::string lead;           // the lead's sound; empty for none
    int lead_low = -1;          // heard notes of the lead (60 = C4)
    int lead_median = -1;
    int lead_high = -1;
    std::vector<std::string> hats;       // each hat's sound and note
    std::string kick_snare;              // the kick and snare sounds together
    std::vector<std::string> low_notes;  // notes under the lowest pitch allowed
    std::vector<SectionGroup> groups;    // in the pass, by first play
    int main_group = -1;                 // the first theme; the first group without one
    bool has_bass = false;
    bool has_drums = false;
    std::vector<int> melody;  // the lead's notes
    std::string key;          // the key line, "D major"; "-" for none
    int key_tonic = -1;       // as the song has it
    int mode = 0;
    int lead_bars = 0;        // bars of the pass where the lead starts a note
    int fresh_lead_bars = 0;  // of them, the ones that repeat no earlier bar
    std::size_t module_bytes = 0;
};

// What the renders measure: plain data, sent whole from a measuring process.
struct TuneSound {
    bool measured = false;
    double pass_seconds = 0;
    double intro_seconds = 0;                         // played once before the pass
    double loudness = 0;                              // LUFS of the pass
    std::array<double, 4> channels{};                 // LUFS of each channel alone
    double drums = 0;                                 // LUFS of the drums alone
    double bass_share = 0;                            // of the bass's energy, above the split
    Bands bands{};                                    // of the pass
    std::array<double, max_groups> group_loudness{};  // LUFS, by group
    double longest_quiet = 0;                         // seconds of near-silence, the longest
    double kick_share = -1;                           // of the kick's energy, above the split; -1 for no kick
    double loudest_stretch = 0;                       // LUFS of the loudest climax-long stretch
    double peak_headroom = 0;                         // dB under full scale, the highest sample
    double lead_alone = 0;                            // LUFS of the lead alone where it plays
    std::array<double, 4> accompaniment{};            // LUFS of each channel's other pitched notes there
};

struct Tune {
    TuneFacts facts;
    TuneSound sound;
    bool pending = false;
    bool third_pending = false;  // the rules of the third composition are shown, not counted
};

struct Failure {
    int slot = 0;  // the tune that breaks it (the first of a pair)
    std::string rule;
    bool third_pass = false;  // a rule of the third composition
};

// How far the lead stands above the loudest other pitched channel where it
// plays (LU), and that channel (0..3); infinity and -1 when nothing else
// plays a pitched note there.
double lead_margin(const TuneSound& sound, int& channel);

// Reads what the song's text tells. Fails with `error` for a song that has
// more sections in its pass than the report can hold.
bool tune_facts(const Song& song, int slot, std::size_t module_bytes, TuneFacts& facts, std::string& error);

// The register of a lead by its median note: "low", "mid" or "high".
const char* register_name(int median_midi);

// The loudness of a group against the main group (LU); NaN where either is silent.
double group_against_main(const Tune& tune, int group);

// The rules one tune breaks.
std::vector<Failure> tune_failures(const Tune& tune);

// What a group of tunes has among them: how many leads sit in each register,
// how many different hat sounds and kick and snare treatments they use, and
// how many notes in a row the ending shares with the title (-1 when either
// is missing).
struct SetFigures {
    int low = 0, mid = 0, high = 0;
    int registers = 0;
    int hat_sounds = 0;
    int kick_snare_treatments = 0;
    int quoted_notes = -1;
};
SetFigures set_figures(const std::vector<const Tune*>& tunes);

// The rules of the set: among the tunes not pending, no two alike in lead and
// tempo or in spectrum, the ending quoting the title; once all eighteen are
// there and none is pending, enough registers, hat sounds and kick and snare
// treatments.
std::vector<Failure> set_failures(const std::vector<Tune>& tunes);

// The nearest other tune by loudness-matched spectrum (index into `tunes`,
// -1 when alone) and its distance.
int nearest_tune(const std::vector<Tune>& tunes, std::size_t index, double& distance);

// Prints the tables, the figures of the set and the rules broken; returns the
// number of failures that count (those of tunes not pending and of the set).
int print_report(const std::vector<Tune>& tunes);
