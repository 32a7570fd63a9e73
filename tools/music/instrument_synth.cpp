// Instrument samples: band-limited single-cycle waves with their attack and
// decay baked in and a one-cycle sustain loop, and one-shot drums made from
// pitch sweeps and filtered noise.
#include "tools/music/instrument_synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double pal_clock = 3546895.0;  // the period divisor of the classic machine
constexpr double peak = 118.0;           // a little headroom under 127

struct Noise {
    uint32_t state;
    // White noise from -1 to 1 (xorshift).
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Amplitude of harmonic k (sine terms) of each pitched wave.
double harmonic(const InstrumentSettings& settings, int k)
{
    switch (settings.wave) {
    case Wave::sine: return k == 1 ? 1.0 : 0.0;
    case Wave::triangle: return k % 2 == 0 ? 0.0 : ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (k * k);
    case Wave::saw: return 1.0 / k;
    case Wave::square: return k % 2 == 0 ? 0.0 : 1.0 / k;
    case Wave::organ: {
        // Drawbars at the fundamental, octave, twelfth, fifteenth and above.
        static constexpr double bars[9] = {0, 1.0, 0.55, 0.35, 0.3, 0, 0.12, 0, 0.08};
        return k < 9 ? bars[k] : 0.0;
    }
    default: return 0.0;
    }
}

// The band-limited wave at phase t (in cycles).
double wave_at(const InstrumentSettings& settings, int limit, double t)
{
    double value = 0;
    for (int k = 1; k <= limit; ++k) {
        // Lanczos smoothing keeps the band limit from ringing.
        const double sigma = k == 1 ? 1.0 : std::sin(pi * k / (limit + 1)) / (pi * k / (limit + 1));
        if (settings.wave == Wave::pulse) {
            const double d = settings.width / 100.0;
            value += sigma * (std::sin(2 * pi * k * t) - std::sin(2 * pi * k * (t - d))) / k;
        } else {
            value += sigma * harmonic(settings, k) * std::sin(2 * pi * k * t);
        }
    }
    return value;
}

// One cycle of the wave, peak 1, sampled from its gentlest zero crossing so
// that a note begins without a step.
std::vector<double> one_cycle(const InstrumentSettings& settings)
{
    const int n = settings.cycle;
    const int limit = settings.harmonics != 0 ? settings.harmonics : std::min(n / 4, 12);
    constexpr int grid = 4096;
    double start = 0;
    double gentlest = 1e9;
    for (int i = 0; i < grid; ++i) {
        const double a = static_cast<double>(i) / grid;
        const double b = static_cast<double>(i + 1) / grid;
        const double at_a = wave_at(settings, limit, a);
        const double at_b = wave_at(settings, limit, b);
        if ((at_a < 0) == (at_b < 0) || std::abs(at_b - at_a) >= gentlest) continue;
        gentlest = std::abs(at_b - at_a);
        // Narrowed down to where the wave is zero.
        double low = a;
        double high = b;
        for (int step = 0; step < 40; ++step) {
            const double middle = (low + high) / 2;
            ((wave_at(settings, limit, middle) < 0) == (at_a < 0) ? low : high) = middle;
        }
        start = (low + high) / 2;
    }
    std::vector<double> cycle(n);
    double top = 0;
    for (int i = 0; i < n; ++i) {
        cycle[i] = wave_at(settings, limit, start + static_cast<double>(i) / n);
        top = std::max(top, std::abs(cycle[i]));
    }
    for (double& v : cycle) v /= top;
    return cycle;
}

int8_t to_byte(double value)
{
    return static_cast<int8_t>(std::clamp(std::lround(value * peak), -127L, 127L));
}

SampleData pitched(const InstrumentSettings& settings)
{
    const std::vector<double> cycle = one_cycle(settings);
    const int n = settings.cycle;
    const double rate = sample_rate_at(428);  // envelope times are as heard at C-2
    const int attack = static_cast<int>(std::lround(settings.attack_ms * rate / 1000));
    const int decay = static_cast<int>(std::lround(settings.decay_ms * rate / 1000));
    const double sustain = settings.sustain / 100.0;
    const bool looped = sustain > 0;
    // The loop starts on a cycle boundary, where the envelope has settled.
    int body = attack + decay;
    if (looped) body = std::max(n, (body + n - 1) / n * n);
    body += body % 2;

    auto level = [&](int i) {
        if (i < attack) return static_cast<double>(i) / attack;
        if (i >= attack + decay) return sustain;
        const double t = static_cast<double>(i - attack) / decay;
        return sustain + (1 - sustain) * (1 - t) * (1 - t);
    };
    SampleData sample;
    for (int i = 0; i < body; ++i) sample.bytes.push_back(to_byte(level(i) * cycle[i % n]));
    if (looped) {
        sample.loop_start = body;
        sample.loop_length = n;
        for (int i = 0; i < n; ++i) sample.bytes.push_back(to_byte(sustain * cycle[i]));
    }
    return sample;
}

SampleData drum(const InstrumentSettings& settings, uint32_t seed)
{
    const double rate = sample_rate_at(settings.rate_period);
    int length = static_cast<int>(std::lround(settings.length_ms * rate / 1000));
    length += length % 2;
    Noise noise{seed * 2654435761u + 12345u};
    std::vector<double> wave(length, 0.0);
    double phase = 0;
    double held = 0;  // last noise value, for the high-pass
    double low = 0;   // one-pole low-pass of the noise
    for (int i = 0; i < length; ++i) {
        const double t = i / rate;
        const double left = 1.0 - static_cast<double>(i) / length;
        const double white = noise.next();
        switch (settings.wave) {
        case Wave::kick: {
            // A falling sine with a short knock on top.
            const double sweep = settings.length_ms / 1000 / 5;
            const double f = settings.end_hz + (settings.start_hz - settings.end_hz) * std::exp(-t / sweep);
            phase += 2 * pi * f / rate;
            const double knock = t < 0.004 ? 0.25 * white * (1 - t / 0.004) : 0.0;
            wave[i] = (std::sin(phase) + knock) * left * left;
            break;
        }
        case Wave::snare: {
            const double f = settings.tone_hz * (1 + 0.4 * std::exp(-t / 0.012));
            phase += 2 * pi * f / rate;
            const double head = std::sin(phase) * std::exp(-t / (settings.length_ms / 1000 / 4));
            low += 0.55 * (white - low);
            const double rattle = (white - 0.6 * low) * std::pow(left, 1.6);
            const double mix = settings.noise / 100.0;
            wave[i] = (1 - mix) * head + mix * rattle;
            break;
        }
        default: {  // hat: noise with its low end taken out, falling fast
            const double bright = white - held;
            held = white;
            wave[i] = 0.5 * bright * std::exp(-t / (settings.length_ms / 1000 / 3)) * left;
            break;
        }
        }
    }
    double top = 0;
    for (const double v : wave) top = std::max(top, std::abs(v));
    SampleData sample;
    for (int i = 0; i < length; ++i) {
        // A fade over the first millisecond, so that the hit starts from silence.
        const double fade = std::min(1.0, i / (rate / 1000));
        sample.bytes.push_back(to_byte(fade * wave[i] / top));
    }
    return sample;
}

}  // namespace

double sample_rate_at(int period)
{
    return pal_clock / period;
}

SampleData synthesise(const InstrumentSettings& settings, uint32_t seed)
{
    switch (settings.wave) {
    case Wave::kick:
    case Wave::snare:
    case Wave::hat: return drum(settings, seed);
    default: return pitched(settings);
    }
}
