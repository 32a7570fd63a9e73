// The listening aid: plays a tune through the same mixer and settings as the
// game (22,050 Hz, unsigned 8-bit, mono, 512-frame buffer) into a WAV file,
// faster than real time, checks that tunes loop cleanly at sound levels
// that neither clip nor vanish, reports on the whole soundtrack, or writes a
// tune for a player that loops recorded sound (the web build's).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/music/mixer_render.h"
#include "tools/music/module_build.h"
#include "tools/music/module_timing.h"
#include "tools/music/report_run.h"
#include "tools/music/sound_compare.h"

namespace {

constexpr int rate = mixer_rate;

bool read_input(const std::string& path, std::vector<uint8_t>& module)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    if (path.size() > 5 && path.substr(path.size() - 5) == ".song") {
        std::string error;
        if (!compose_song(text, path, module, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
    } else {
        module.assign(text.begin(), text.end());
    }
    return true;
}

bool write_wav(const std::string& path, const std::vector<uint8_t>& samples)
{
    auto word = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string out = "RIFF";
    word(out, 36 + static_cast<uint32_t>(samples.size()), 4);
    out += "WAVEfmt ";
    word(out, 16, 4);
    word(out, 1, 2);  // PCM
    word(out, 1, 2);  // mono
    word(out, rate, 4);
    word(out, rate, 4);  // bytes a second
    word(out, 1, 2);     // bytes a frame
    word(out, 8, 2);     // bits a sample
    out += "data";
    word(out, static_cast<uint32_t>(samples.size()), 4);
    out.append(samples.begin(), samples.end());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

struct Levels {
    int peak = 0;        // largest distance from the middle, 0..128
    double rms = 0;      // in the same units
    double clipped = 0;  // share of samples at the ends of the range
};

Levels measure(const std::vector<uint8_t>& samples, std::size_t from, std::size_t to)
{
    Levels levels;
    double sum = 0;
    std::size_t clipped = 0;
    for (std::size_t i = from; i < to; ++i) {
        const int value = samples[i] - 128;
        levels.peak = std::max(levels.peak, std::abs(value));
        sum += static_cast<double>(value) * value;
        if (samples[i] == 0 || samples[i] == 255) ++clipped;
    }
    const double count = static_cast<double>(std::max<std::size_t>(1, to - from));
    levels.rms = std::sqrt(sum / count);
    levels.clipped = static_cast<double>(clipped) / count;
    return levels;
}

// The share of 10 ms blocks in which two stretches clearly differ. The mixer
// works in buffers, and where a buffer boundary falls in a note's first
// moments shifts a few samples, so single blocks may differ a little even
// when the tune repeats exactly; a late or early loop differs everywhere.
double blocks_apart(const std::vector<uint8_t>& samples, std::size_t a, std::size_t b, std::size_t length)
{
    constexpr std::size_t block = rate / 100;
    std::size_t apart = 0;
    std::size_t count = 0;
    for (std::size_t at = 0; at + block <= length; at += block, ++count) {
        if (mismatch(samples, a + at, samples, b + at, block) > 0.25) ++apart;
    }
    return count == 0 ? 0.0 : static_cast<double>(apart) / static_cast<double>(count);
}

// Reads a tune and finds where its loop starts and returns; a tune that
// cannot be read or ends instead of looping is reported and refused.
bool read_looping_tune(const std::string& path, std::vector<uint8_t>& module, LoopTiming& timing)
{
    if (!read_input(path, module)) return false;
    std::string error;
    if (!loop_timing(module, rate, timing, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    if (!timing.loops) {
        std::fprintf(stderr, "%s: the tune ends instead of looping back\n", path.c_str());
        return false;
    }
    return true;
}

// Plays one pass and a few seconds more, then compares the sound after the
// loop point with the sound of the first pass at the place it returns to.
bool check(const std::string& path)
{
    std::vector<uint8_t> module;
    LoopTiming timing;
    if (!read_looping_tune(path, module, timing)) return false;
    const auto target = static_cast<std::size_t>(timing.target_frame);
    const auto loop = static_cast<std::size_t>(timing.loop_frame);
    const std::size_t window = std::min<std::size_t>(3 * rate, loop - target);
    const std::vector<uint8_t> samples = render(module, loop + window);
    if (samples.size() < loop + window) return false;

    const Levels levels = measure(samples, 0, loop);
    // Right after the seam, notes held over from the end may still ring; a
    // quarter of a second on, both passes must sound the same.
    const std::size_t settle = std::min<std::size_t>(rate / 4, window / 2);
    const double after = blocks_apart(samples, target + settle, loop + settle, window - settle);
    const double seam = mismatch(samples, target, samples, loop, settle);
    std::printf(
        "%s: pass %.1f s from %.1f s, peak %d, rms %.1f, clipped %.4f%%, seam %.3f, differing after it %.1f%%\n",
        path.c_str(), static_cast<double>(loop - target) / rate, static_cast<double>(target) / rate, levels.peak,
        levels.rms, 100 * levels.clipped, seam, 100 * after);
    bool ok = true;
    if (after > 0.05) {
        std::fprintf(stderr, "%s: the second pass does not repeat the first (%.0f%% of it differs)\n", path.c_str(),
                     100 * after);
        ok = false;
    }
    if (levels.clipped > 0.0005) {
        std::fprintf(stderr, "%s: %.3f%% of the samples clip\n", path.c_str(), 100 * levels.clipped);
        ok = false;
    }
    if (levels.rms < 6) {
        std::fprintf(stderr, "%s: too quiet (rms %.1f)\n", path.c_str(), levels.rms);
        ok = false;
    }
    return ok;
}

// Writes the tune as a player that loops a stretch of recorded sound needs
// it: from the start to `settle` seconds past the loop point, and a quarter
// of a second more, which an encoder's padding may eat. Right after each
// seam notes held over from before may still ring, so the stretch that
// repeats exactly is the pass shifted by `settle`; its first and last output
// frames (the last excluded) are printed as "loop START END".
bool write_looped(const std::string& path, double settle, const std::string& out)
{
    std::vector<uint8_t> module;
    LoopTiming timing;
    if (!read_looping_tune(path, module, timing)) return false;
    const auto settle_frames = static_cast<int64_t>(settle * rate);
    const int64_t start = timing.target_frame + settle_frames;
    const int64_t end = timing.loop_frame + settle_frames;
    const std::vector<uint8_t> samples = render(module, static_cast<std::size_t>(end + rate / 4));
    if (samples.empty() || !write_wav(out, samples)) return false;
    std::printf("loop %lld %lld\n", static_cast<long long>(start), static_cast<long long>(end));
    return true;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: pellmora_music_render [--seconds N] <tune.song or tune.mod> <out.wav>\n"
                 "       pellmora_music_render --looped SETTLE_SECONDS <tune.song or tune.mod> <out.wav>\n"
                 "       pellmora_music_render --check <tune.song or tune.mod>...\n"
                 "       pellmora_music_render --report [--ready NN,NN...] [--pending NN,NN...] <NN_role.song>...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    if (args[0] == "--report") {
        std::string ready;
        std::string pending;
        while (args.size() >= 3 && (args[1] == "--ready" || args[1] == "--pending")) {
            (args[1] == "--ready" ? ready : pending) += args[2] + ",";
            args.erase(args.begin() + 1, args.begin() + 3);
        }
        if (args.size() < 2) return usage();
        return run_report(std::vector<std::string>(args.begin() + 1, args.end()), ready, pending);
    }
    if (!open_mixer()) return 1;
    int status = 0;
    if (args[0] == "--check") {
        if (args.size() < 2) return usage();
        for (std::size_t i = 1; i < args.size(); ++i) status |= check(args[i]) ? 0 : 1;
    } else if (args[0] == "--looped") {
        if (args.size() != 4) return usage();
        status = write_looped(args[2], std::atof(args[1].c_str()), args[3]) ? 0 : 1;
    } else {
        double seconds = 0;
        if (args[0] == "--seconds" && args.size() == 4) {
            seconds = std::atof(args[1].c_str());
            args.erase(args.begin(), args.begin() + 2);
        }
        if (args.size() != 2) return usage();
        std::vector<uint8_t> module;
        if (!read_input(args[0], module)) return 1;
        LoopTiming timing;
        std::string error;
        const bool timed = loop_timing(module, rate, timing, error);
        // By default one pass and eight seconds more, to hear the seam.
        if (seconds <= 0) seconds = timed ? static_cast<double>(timing.loop_frame) / rate + 8 : 60;
        const std::vector<uint8_t> samples = render(module, static_cast<std::size_t>(seconds * rate));
        if (samples.empty() || !write_wav(args[1], samples)) return 1;
        const Levels levels = measure(samples, 0, samples.size());
        std::printf("%s: %.1f s written", args[1].c_str(), static_cast<double>(samples.size()) / rate);
        if (timed && timing.loops) {
            std::printf(", loops at %.2f s back to %.2f s", static_cast<double>(timing.loop_frame) / rate,
                        static_cast<double>(timing.target_frame) / rate);
        }
        std::printf("; peak %d of 128, rms %.1f, clipped %.4f%%\n", levels.peak, levels.rms, 100 * levels.clipped);
    }
    close_mixer();
    return status;
}
