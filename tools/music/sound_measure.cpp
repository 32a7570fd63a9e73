// Loudness through libebur128, spectra through a plain radix-2 FFT.
#include "tools/music/sound_measure.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "tools/music/mixer_render.h"

namespace {

// Measures 8-bit sound in two ways: libebur128 gives loudness, and an FFT gives the power in each
// frequency bin. band_levels and share_above both add up bins of power_spectrum, which feeds
// windowed sound through fft; band_distance then compares finished levels without touching
// samples. longest_quiet_seconds and loudest_stretch treat a pass as a loop and read across its
// seam. The window and twiddle tables are kept from call to call and filled without a lock, so
// spectra must be taken on one thread at a time.
constexpr double pi = 3.14159265358979323846;
constexpr std::size_t fft_size = 8192;  // 2.7 Hz a bin, four bins even in the 50 Hz band
constexpr double quiet_floor_db = -100;

// Maps 0 to -1, 128 to 0 and 255 to 127/128, so full scale is reached on the negative side alone.
double value_of(uint8_t sample)
{
    return (static_cast<int>(sample) - 128) / 128.0;
}

// In place, radix 2; the products are written out, since std::complex's own
// guards against infinities make the multiplication several times slower.
void fft(std::vector<std::complex<double>>& data)
{
    // The size must be a power of two, since both the reordering and the doubling of lengths below
    // rest on it.
    const std::size_t n = data.size();
    // Puts the data in bit-reversed order: j counts up from its top bit while i counts from its
    // lowest. With n = 8, i = 1 pairs with j = 4 and i = 3 with j = 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Without i < j each pair would be swapped twice and end up where it began.
        if (i < j) std::swap(data[i], data[j]);
    }
    static std::vector<std::complex<double>> twiddles;
    if (twiddles.size() != n / 2) {
        twiddles.resize(n / 2);
        for (std::size_t k = 0; k < n / 2; ++k) twiddles[k] = std::polar(1.0, -2 * pi * static_cast<double>(k) / n);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        // Shorter transforms step through the one table of roots. In 8192 points, length 8 gives
        // stride 1024, so k = 1 reads an eighth of a turn.
        const std::size_t stride = n / length;
        for (std::size_t i = 0; i < n; i += length) {
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> w = twiddles[k * stride];
                const std::complex<double> odd = data[i + k + length / 2];
                const std::complex<double> turned{odd.real() * w.real() - odd.imag() * w.imag(),
                                                  odd.real() * w.imag() + odd.imag() * w.real()};
                const std::complex<double> even = data[i + k];
                data[i + k] = even + turned;
                data[i + k + length / 2] = even - turned;
            }
        }
    }
}

// Mean power of each bin 0..fft_size/2 over Hann windows laid end to end
// (a pass holds hundreds, so overlapping them would only cost time); a
// stretch shorter than a window is padded with silence. Two windows of the
// real sound go through one complex transform, one as its real part and one
// as its imaginary part, and are told apart by their symmetry.
std::vector<double> power_spectrum(std::span<const uint8_t> samples, Stretch stretch)
{
    static std::vector<double> window;
    static double window_power = 0;
    if (window.empty()) {
        window.resize(fft_size);
        for (std::size_t i = 0; i < fft_size; ++i) {
            // Dividing by fft_size rather than one less makes the window periodic. Its squares add
            // up to 3/8 of its length, 3072, which the scaling below divides out.
            window[i] = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / fft_size);
            window_power += window[i] * window[i];
        }
    }
    const auto [first, last] = stretch;
    std::vector<std::size_t> starts;
    for (std::size_t at = first; at < last; at += fft_size) {
        // After the first window, one that would run past the end is dropped. 20,000 samples give
        // windows at 0 and 8192, and the last 3616 samples are not read.
        if (!starts.empty() && at + fft_size > last) break;
        starts.push_back(at);
    }
    auto windowed = [&](std::size_t at, std::size_t i) {
        // The bound check supplies the silence that pads a short stretch, and keeps the read
        // inside it.
        return at + i < last ? value_of(samples[at + i]) * window[i] : 0.0;
    };
    std::vector<double> power(fft_size / 2 + 1, 0.0);
    std::vector<std::complex<double>> data(fft_size);
    for (std::size_t w = 0; w < starts.size(); w += 2) {
        // With an odd number of windows the last goes alone: its imaginary part is zero, so b adds
        // nothing.
        const bool pair = w + 1 < starts.size();
        for (std::size_t i = 0; i < fft_size; ++i) {
            data[i] = {windowed(starts[w], i), pair ? windowed(starts[w + 1], i) : 0.0};
        }
        fft(data);
        for (std::size_t k = 0; k < power.size(); ++k) {
            const std::complex<double> z = data[k];
            // The remainder makes bin 0 its own mirror; without it k = 0 would read one past the
            // end.
            const std::complex<double> mirror = std::conj(data[(fft_size - k) % fft_size]);
            // Real sound has a transform that equals its own mirrored conjugate, so the sum keeps
            // the first window and the difference the second. The factor i left in b does not
            // change its norm.
            const std::complex<double> a = (z + mirror) * 0.5;  // the first window's transform
            const std::complex<double> b = (z - mirror) * 0.5;  // the second's, times i
            power[k] += std::norm(a) + std::norm(b);
        }
    }
    // Scaled so that the bins add up to the mean square of the sound.
    const double windows = static_cast<double>(std::max<std::size_t>(1, starts.size()));
    for (std::size_t k = 0; k < power.size(); ++k) {
        // Inner bins also stand for their mirror images above half the rate, which are not kept,
        // so they count double. Bin 0 and the top bin have no mirror.
        const double both_sides = k == 0 || k == fft_size / 2 ? 1.0 : 2.0;
        // A full-scale sine thus adds up to about 0.5, or -3 dB, however many windows were
        // averaged.
        power[k] *= both_sides / windows / window_power / fft_size;
    }
    return power;
}

double bin_hz(std::size_t k)
{
    return static_cast<double>(k) * mixer_rate / fft_size;
}

}  // namespace

// Gives each stretch its own library state, so that no 400 ms block spans the join between two
// stretches, then gates the blocks of the states together.
double loudness(std::span<const uint8_t> samples, const std::vector<Stretch>& stretches)
{
    std::vector<ebur128_state*> states;
    std::vector<float> block;
    for (const auto& [first, last] : stretches) {
        if (last <= first) continue;
        ebur128_state* state = ebur128_init(1, mixer_rate, EBUR128_MODE_I);
        if (state == nullptr) break;
        states.push_back(state);
        block.resize(last - first);
        for (std::size_t i = first; i < last; ++i) block[i - first] = static_cast<float>(value_of(samples[i]));
        ebur128_add_frames_float(state, block.data(), block.size());
    }
    double result = -std::numeric_limits<double>::infinity();
    if (!states.empty() && ebur128_loudness_global_multiple(states.data(), states.size(), &result) != EBUR128_SUCCESS) {
        // On an error the result is set again, so that nothing the call may have written is
        // returned.
        result = -std::numeric_limits<double>::infinity();
    }
    for (ebur128_state*& state : states) ebur128_destroy(&state);
    // The library gives minus HUGE_VAL for silence, which is minus infinity.
    return result;
}

double band_centre_hz(int band)
{
    // Band 13 is 1000 Hz and the last, band 20, is 1000 * 2^(7/3) = 5040 Hz.
    return 1000.0 * std::pow(2.0, (first_band + band) / 3.0);
}

Bands band_levels(std::span<const uint8_t> samples, Stretch stretch)
{
    const std::vector<double> power = power_spectrum(samples, stretch);
    Bands levels{};
    for (int band = 0; band < band_count; ++band) {
        // The edges lie a sixth of an octave to either side, so neighbours meet: the 1 kHz band
        // runs from 891 to 1122 Hz. The low edge is included and the high one is not, so a bin on
        // an edge is not counted twice.
        const double low = band_centre_hz(band) * std::pow(2.0, -1.0 / 6);
        const double high = band_centre_hz(band) * std::pow(2.0, 1.0 / 6);
        double sum = 0;
        for (std::size_t k = 0; k < power.size(); ++k) {
            if (bin_hz(k) >= low && bin_hz(k) < high) sum += power[k];
        }
        // The tiny addend keeps the logarithm finite for an empty band, which the floor then lifts
        // to -100 dB.
        levels[band] = std::max(quiet_floor_db, 10 * std::log10(sum + 1e-30));
    }
    return levels;
}

double band_distance(const Bands& a, double loudness_a, const Bands& b, double loudness_b)
{
    double sum = 0;
    for (int band = 0; band < band_count; ++band) {
        // At loudness -14, bands of -70 and -62 dB stand at -56 and -48; the first is held at -50,
        // so they differ by 2 dB and not 8.
        const double level_a = std::max(a[band] - loudness_a, -empty_band_db);
        const double level_b = std::max(b[band] - loudness_b, -empty_band_db);
        sum += std::abs(level_a - level_b);
    }
    return sum / band_count;
}

double share_above(std::span<const uint8_t> samples, Stretch stretch, double hz)
{
    const std::vector<double> power = power_spectrum(samples, stretch);
    double all = 0;
    double above = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        // Leaves out bin 0, where a constant offset of the output would otherwise pass for energy.
        if (bin_hz(k) < 20) continue;
        all += power[k];
        if (bin_hz(k) >= hz) above += power[k];
    }
    return all > 0 ? above / all : 0.0;
}

double longest_quiet_seconds(std::span<const uint8_t> samples, Stretch pass)
{
    // 441 samples.
    constexpr std::size_t block = mixer_rate / 50;
    const auto [first, last] = pass;
    if (last < first + block) return 0;
    auto mean_square = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += value_of(samples[i]) * value_of(samples[i]);
        return sum / static_cast<double>(to - from);
    };
    // 20 dB under is a hundredth of the pass's mean square.
    const double quiet = mean_square(first, last) * std::pow(10.0, -quiet_under_db / 10);
    std::vector<bool> blocks;
    for (std::size_t at = first; at + block <= last; at += block)
        blocks.push_back(mean_square(at, at + block) <= quiet);
    // Must come before the walk below, which goes round twice and would count an all-quiet pass at
    // double its length.
    if (std::all_of(blocks.begin(), blocks.end(), [](bool b) { return b; })) {
        return static_cast<double>(last - first) / mixer_rate;
    }
    // The pass plays round and round, so a quiet end runs on into a quiet start.
    std::size_t longest = 0;
    std::size_t run = 0;
    // Two rounds let a run cross the seam: with the last 3 and first 2 blocks quiet, it reaches 5
    // blocks, 0.1 s.
    for (std::size_t i = 0; i < 2 * blocks.size(); ++i) {
        run = blocks[i % blocks.size()] ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest * block) / mixer_rate;
}

double loudest_stretch(std::span<const uint8_t> samples, Stretch pass, double seconds)
{
    constexpr std::size_t hop = mixer_rate / 10;
    constexpr std::size_t block_hops = 4;  // a block is 400 ms
    const auto [first, last] = pass;
    const std::size_t hops = (last - first) / hop;
    // A stretch of 10 s is 100 hops and so holds 97 blocks of 400 ms.
    const auto window_hops = static_cast<std::size_t>(std::lround(seconds * 10));
    if (hops < block_hops || window_hops < block_hops) return -std::numeric_limits<double>::infinity();
    ebur128_state* state = ebur128_init(1, mixer_rate, EBUR128_MODE_M);
    if (state == nullptr) return -std::numeric_limits<double>::infinity();
    // Block energies, the pass played on past its end into its start far
    // enough for the last stretch.
    std::vector<double> energy;
    std::vector<float> chunk(hop);
    // The first block is complete after four hops, so this many hops yields one full set of blocks
    // for each start in the pass.
    for (std::size_t h = 0; h < hops + window_hops; ++h) {
        for (std::size_t i = 0; i < hop; ++i)
            chunk[i] = static_cast<float>(value_of(samples[first + ((h % hops) * hop + i)]));
        ebur128_add_frames_float(state, chunk.data(), hop);
        double momentary = 0;
        // The library answers in decibels, but gating averages energies, so the 0.691 offset and
        // the logarithm are undone here. Silence becomes energy 0.
        if (h + 1 >= block_hops && ebur128_loudness_momentary(state, &momentary) == EBUR128_SUCCESS)
            energy.push_back(std::isfinite(momentary) ? std::pow(10.0, (momentary + 0.691) / 10) : 0.0);
    }
    ebur128_destroy(&state);
    // energy[b] is the block that starts b hops into the pass.
    const double absolute_gate = std::pow(10.0, (-70 + 0.691) / 10);
    const std::size_t blocks_a_window = window_hops - block_hops + 1;
    double loudest = -std::numeric_limits<double>::infinity();
    for (std::size_t start = 0; start < hops && start + blocks_a_window <= energy.size(); ++start) {
        double sum = 0;
        int count = 0;
        for (std::size_t b = start; b < start + blocks_a_window; ++b) {
            if (energy[b] > absolute_gate) sum += energy[b], ++count;
        }
        // Nothing passed the absolute gate, so there is no mean to gate against.
        if (count == 0) continue;
        const double relative_gate = sum / count * std::pow(10.0, -1.0);  // 10 LU under
        double gated = 0;
        int kept = 0;
        for (std::size_t b = start; b < start + blocks_a_window; ++b) {
            // At least one block is kept, since the loudest is no less than the mean and the gate
            // is a tenth of it.
            if (energy[b] > absolute_gate && energy[b] > relative_gate) gated += energy[b], ++kept;
        }
        loudest = std::max(loudest, -0.691 + 10 * std::log10(gated / kept));
    }
    return loudest;
}

double peak_headroom_db(std::span<const uint8_t> samples, Stretch stretch)
{
    int peak = 0;
    // Takes swings both ways: sample 0 gives a peak of 128 and 0 dB of headroom, a peak of 64
    // gives 6 dB.
    for (std::size_t i = stretch.first; i < stretch.second; ++i) peak = std::max(peak, std::abs(samples[i] - 128));
    return peak == 0 ? std::numeric_limits<double>::infinity() : -20 * std::log10(peak / 128.0);
}
