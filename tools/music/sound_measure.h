// Measures of mixed 8-bit sound (unsigned, silence at 128, 22,050 Hz mono)
// for the soundtrack report: loudness, spectra by band, a part's share of
// energy above a frequency, and stretches of near-silence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// A stretch of samples, [first, second).
using Stretch = std::pair<std::size_t, std::size_t>;

// Integrated loudness in LUFS (EBU R128, gated) of the stretches taken
// together; minus infinity for silence.
double loudness(std::span<const uint8_t> samples, const std::vector<Stretch>& stretches);

// Third-octave bands from 50 Hz to 5 kHz, centred on 1 kHz times powers of 2^(1/3).
constexpr int band_count = 21;
constexpr int first_band = -13;  // 1000 * 2^(-13/3) = 49.6 Hz, the 50 Hz band
using Bands = std::array<double, band_count>;
double band_centre_hz(int band);

// The level of each band in dB, averaged over the stretch (a Welch average of
// windowed spectra), very quiet bands held at -100 dB.
Bands band_levels(std::span<const uint8_t> samples, Stretch stretch);

// How far apart two tunes sound once their loudness is matched: the mean
// over the bands of the difference of their levels, each taken relative to
// its tune's loudness (dB). A band more than `empty_band_db` under its tune's
// loudness counts as empty: there lies the noise of the 8-bit output, which
// would otherwise set two tunes apart by how loud they are.
constexpr double empty_band_db = 50;
double band_distance(const Bands& a, double loudness_a, const Bands& b, double loudness_b);

// The share (0..1) of the stretch's energy above `hz`, of what lies above
// 20 Hz; 0 for silence.
double share_above(std::span<const uint8_t> samples, Stretch stretch, double hz);

// The longest near-silence in a pass, in seconds: 20 ms blocks at least
// `quiet_under_db` under the pass's own level, one after another, the end of
// the pass running on into its start as the tune loops.
constexpr double quiet_under_db = 20;
double longest_quiet_seconds(std::span<const uint8_t> samples, Stretch pass);

// The loudest stretch of `seconds` in a pass, in LUFS: the 400 ms blocks of
// each stretch (a tenth of a second apart) gated as for integrated loudness,
// the stretch running on across the seam into the pass's start.
double loudest_stretch(std::span<const uint8_t> samples, Stretch pass, double seconds);

// How far the highest sample of the stretch stays under full scale, in dB.
double peak_headroom_db(std::span<const uint8_t> samples, Stretch stretch);
