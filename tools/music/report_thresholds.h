// Every figure the soundtrack report holds the tunes to, in one place, and
// the tunes still waiting for their second composition.
#pragma once

#include <string_view>

// Loudness: every tune within the tolerance of one target: the median
// integrated loudness of the eighteen tunes before the second pass, rounded
// (-18), moved down 2 LU to make room for a climax under the peak headroom.
constexpr double loudness_target_lufs = -20;
constexpr double loudness_tolerance_lu = 1.5;

// Form: seconds a tune plays before its order repeats, by role.
constexpr double min_pass_world_seconds = 90;  // the title and the world tunes
constexpr double min_pass_ending_seconds = 60;
constexpr double min_pass_game_over_seconds = 30;
// A section of the title and of each world tune stands this far above or
// below the main section, its first theme (LU).
constexpr double min_section_contrast_lu = 4;
// Near-silence (20 dB under the tune's level) anywhere in a pass, the seam
// where it loops included, at most (seconds).
constexpr double max_quiet_seconds = 0.4;

// Mix: the drums no further under the whole tune than this (title, worlds
// and ending), in LU of integrated loudness.
constexpr double max_drums_under_mix_lu = 12;
// The bass alone: at least this share of its energy above the split, so it
// is heard on small speakers.
constexpr double bass_split_hz = 150;
constexpr double min_bass_share_above_split = 0.15;
// No pitched instrument sounds a note below this.
constexpr double lowest_note_hz = 40;

// Voices: loudness-matched spectra of any two tunes at least this far apart
// (the mean over the third-octave bands from 50 Hz to 5 kHz, dB).
constexpr double min_band_distance_db = 2;
// The ending quotes a phrase of the title's melody: this many notes in a row
// (in any key) are the same in both leads.
constexpr int min_quoted_notes = 6;
// Across the set: different hat sounds, different kick and snare treatments,
// lead registers (low under C4, mid C4..C6, high over C6).
constexpr int min_hat_sounds = 4;
constexpr int min_kick_snare_treatments = 4;
constexpr int min_lead_registers = 2;
constexpr int register_low_below_midi = 60;   // C4
constexpr int register_high_above_midi = 84;  // C6

// Tunes still pending their second composition, by slot: their failures are
// shown but do not fail the report, and the rules of the whole set look only
// at the tunes not listed here (the counts across the set wait until none is
// pending). When a tune is recomposed, its slot leaves this list; the
// finished soundtrack has it empty.
constexpr std::string_view pending_recomposition = "";

// The third composition: what a player hears over an hour.
// The kick alone: at least this share of its energy above the split, so the
// beat is heard on small speakers and not only the hats.
constexpr double kick_split_hz = 150;
constexpr double min_kick_share_above_split = 0.15;
// A climax in the title, each world tune and the ending: a stretch this long
// this far above the tune's integrated loudness.
constexpr double climax_seconds = 8;
constexpr double min_climax_lu = 3;
// The highest sample of a tune at least this far under full scale (dB).
constexpr double min_peak_headroom_db = 1;
// The lead at least this far above each other channel's pitched notes where
// it plays (LU).
constexpr double min_lead_margin_lu = 3;
// In the title and the world tunes, at least this share of the lead's bars
// repeat no earlier bar of the pass (in any key).
constexpr double min_fresh_lead_bars = 0.35;
// No two tunes in the same key and mode closer in tempo than this (a share
// of the slower).
constexpr double min_tempo_apart = 0.10;

// Tunes whose third composition is still to come, by slot: the rules above
// are shown for them but do not count, and the key rule of the set passes
// them by. Every other rule still counts for them.
constexpr std::string_view pending_third_pass = "";
