// Measuring the tunes: each is rendered once whole and once for each of its
// channels and parts alone, in worker processes (the mixer plays one tune at a
// time in a process), which send back only the figures.
#include "tools/music/report_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>

#include "tools/music/mixer_render.h"
#include "tools/music/module_build.h"
#include "tools/music/module_stems.h"
#include "tools/music/module_timing.h"
#include "tools/music/report_thresholds.h"
#include "tools/music/song_facts.h"
#include "tools/music/soundtrack_report.h"

// A worker sends its figures as the bytes of the record.
static_assert(std::is_trivially_copyable_v<TuneSound>);

namespace {

// Turns song files into a printed report in three stages. The parent first parses, builds and
// times each song and gathers its facts, so bad input stops the run before anything is rendered.
// It then forks workers, which inherit the finished inputs and tunes, render them and write raw
// TuneSound records into one pipe each. The parent reads the records back into the same tunes, in
// the order the workers write them, and hands the complete list to the report.
struct Input {
    Song song;
    std::vector<uint8_t> module;
    LoopTiming timing;
};

// Fills `slot` from the two leading digits of the file name ("07_x.song" is slot 7) and `input`
// from the content. Each failure prints its own message, so the caller only has to stop.
bool read_song(const std::string& path, int& slot, Input& input)
{
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '_') {
        std::fprintf(stderr, "%s: the report needs songs named after their slot (NN_role.song)\n", path.c_str());
        return false;
    }
    slot = (name[0] - '0') * 10 + (name[1] - '0');
    if (slot > 17) {
        std::fprintf(stderr, "%s: there is no music slot %d\n", path.c_str(), slot);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    std::string error;
    // The steps depend on each other: the module is built from the parsed song, and the timing is
    // read from the built module. The first failure skips the rest and leaves its text in `error`.
    if (!parse_song(content.str(), path, input.song, error) || !build_module(input.song, input.module, error) ||
        !loop_timing(input.module, mixer_rate, input.timing, error)) {
        // The path is put in front only when the message does not already begin with it.
        std::fprintf(stderr, "%s\n", error.find(path) == 0 ? error.c_str() : (path + ": " + error).c_str());
        return false;
    }
    if (!input.timing.loops) {
        std::fprintf(stderr, "%s: the tune ends instead of looping back\n", path.c_str());
        return false;
    }
    return true;
}

// The instruments each channel plays notes with.
std::array<InstrumentSet, 4> instruments_by_channel(const Song& song)
{
    std::array<InstrumentSet, 4> channels{};
    for (const NotePlayed& note : notes_played(song)) channels[note.channel][note.instrument] = true;
    return channels;
}

// An empty render means failure and gives NaN, which keeps it apart from the minus infinity used
// for a channel or part that plays nothing.
double loudness_of(const std::vector<uint8_t>& samples, Stretch pass)
{
    return samples.empty() ? std::numeric_limits<double>::quiet_NaN() : loudness(samples, {pass});
}

// Renders the whole tune first and then its channels and parts, all to the same frame count, so
// one set of stretches fits every render. If the whole mix cannot be rendered, the record goes
// back early with `measured` not set, which the parent takes as a failure.
TuneSound measure_tune(const Input& input, const TuneFacts& facts)
{
    TuneSound sound;
    const LoopTiming& timing = input.timing;
    const auto frames = static_cast<std::size_t>(timing.loop_frame);
    // The repeating part only: from the frame the loop returns to up to, not including, the frame
    // where it starts again.
    const Stretch pass{static_cast<std::size_t>(timing.target_frame), frames};
    sound.pass_seconds = static_cast<double>(pass.second - pass.first) / mixer_rate;
    sound.intro_seconds = static_cast<double>(pass.first) / mixer_rate;

    const std::vector<uint8_t> mix = render(input.module, frames);
    if (mix.empty()) return sound;
    sound.loudness = loudness(mix, {pass});
    sound.bands = band_levels(mix, pass);
    sound.longest_quiet = longest_quiet_seconds(mix, pass);
    sound.loudest_stretch = loudest_stretch(mix, pass, climax_seconds);
    // The peak is searched from frame 0, so unlike the loudness it takes in the intro.
    sound.peak_headroom = peak_headroom_db(mix, {0, frames});
    for (std::size_t g = 0; g < facts.groups.size(); ++g) {
        std::vector<Stretch> stretches;
        for (const int position : facts.groups[g].positions) {
            const int64_t start = timing.position_frames[position];
            // A position ends where the next one is first reached. The last composed position has
            // a next one too, because the builder appends the pattern with the loop jump. A
            // position never played has -1 and drops out in the test below.
            const int64_t end = timing.position_frames[position + 1];
            if (start >= 0 && end > start) {
                stretches.emplace_back(static_cast<std::size_t>(start),
                                       std::min(static_cast<std::size_t>(end), frames));
            }
        }
        sound.group_loudness[g] = loudness(mix, stretches);
    }

    // Each channel alone; a part alone reuses its channel's render when it
    // is all that the channel plays and plays nowhere else.
    const std::array<InstrumentSet, 4> by_channel = instruments_by_channel(input.song);
    std::array<std::vector<uint8_t>, 4> channels;
    for (int c = 0; c < 4; ++c) {
        const bool silent = std::none_of(by_channel[c].begin(), by_channel[c].end(), [](bool b) { return b; });
        // A channel without notes keeps an empty vector, which saves a render and also stops
        // part_alone from picking it.
        channels[c] = silent ? std::vector<uint8_t>{} : render(keep_channel(input.module, c), frames);
        sound.channels[c] = silent ? -std::numeric_limits<double>::infinity() : loudness_of(channels[c], pass);
    }
    // Returns the samples of one set of instruments alone. If channel 3 plays exactly instruments
    // 5 and 6 and no other channel plays either, its render is reused. If channel 2 also plays 6,
    // the part is rendered afresh from a module with the other samples silenced.
    auto part_alone = [&](const InstrumentSet& part) {
        for (int c = 0; c < 4; ++c) {
            if (by_channel[c] != part || channels[c].empty()) continue;
            bool elsewhere = false;
            for (int other = 0; other < 4; ++other) {
                for (int number = 1; number <= max_instruments; ++number) {
                    elsewhere |= other != c && part[number] && by_channel[other][number];
                }
            }
            if (!elsewhere) return channels[c];
        }
        return render(keep_instruments(input.module, part), frames);
    };
    if (facts.has_drums) sound.drums = loudness_of(part_alone(drum_instruments(input.song)), pass);
    else sound.drums = -std::numeric_limits<double>::infinity();
    if (facts.has_bass) {
        const std::vector<uint8_t> bass = part_alone(instruments_of(input.song, Part::bass));
        sound.bass_share = bass.empty() ? 0 : share_above(bass, pass, bass_split_hz);
    }
    const InstrumentSet kick = instruments_of(input.song, Part::kick);
    // A kick may be defined in the song without any channel playing it, so the notes decide
    // whether there is anything to measure.
    bool kick_played = false;
    for (int c = 0; c < 4; ++c) {
        for (int number = 1; number <= max_instruments; ++number) kick_played |= kick[number] && by_channel[c][number];
    }
    if (kick_played) {
        const std::vector<uint8_t> alone = part_alone(kick);
        sound.kick_share = alone.empty() ? 0 : share_above(alone, pass, kick_split_hz);
    }

    // The lead alone and each channel's other pitched notes, where the lead plays.
    std::vector<Stretch> lead_stretches;
    for (const int position : lead_positions(input.song)) {
        const int64_t start = timing.position_frames[position];
        const int64_t end = timing.position_frames[position + 1];
        if (start >= 0 && end > start) {
            lead_stretches.emplace_back(static_cast<std::size_t>(start),
                                        std::min(static_cast<std::size_t>(end), frames));
        }
    }
    const InstrumentSet lead = instruments_of(input.song, Part::lead);
    const InstrumentSet drums = drum_instruments(input.song);
    // Minus infinity stands until a figure replaces it: for a channel with no other pitched notes,
    // and for the lead when it has no stretch to play in.
    sound.accompaniment.fill(-std::numeric_limits<double>::infinity());
    sound.lead_alone = -std::numeric_limits<double>::infinity();
    if (!lead_stretches.empty()) {
        const std::vector<uint8_t> lead_render = part_alone(lead);
        sound.lead_alone = lead_render.empty() ? sound.lead_alone : loudness(lead_render, lead_stretches);
        for (int c = 0; c < 4; ++c) {
            InstrumentSet others{};
            bool any = false;
            for (int number = 1; number <= max_instruments; ++number) {
                others[number] = by_channel[c][number] && !lead[number] && !drums[number];
                any |= others[number];
            }
            if (!any) continue;
            // The two filters combine because each keeps the module's layout: the first leaves one
            // channel's notes, the second silences the lead and drum samples among them.
            const std::vector<uint8_t> rest = render(keep_instruments(keep_channel(input.module, c), others), frames);
            if (!rest.empty()) sound.accompaniment[c] = loudness(rest, lead_stretches);
        }
    }
    // Set last, so a record counts as measured only when the whole function has run.
    sound.measured = true;
    return sound;
}

// Measures tunes[i] for every i with i % workers == worker, and writes each
// TuneSound in turn to `out`.
void measure_in_worker(const std::vector<Input>& inputs, const std::vector<Tune>& tunes, int worker, int workers,
                       int out)
{
    // The worker leaves through _exit on every path, so it neither returns into the parent's code
    // nor runs the exit handlers it inherited from the parent. The stride spreads the tunes: with
    // 3 workers and 8 tunes, worker 1 takes 1, 4 and 7.
    if (!open_mixer()) _exit(1);
    for (std::size_t i = static_cast<std::size_t>(worker); i < tunes.size(); i += static_cast<std::size_t>(workers)) {
        const TuneSound sound = measure_tune(inputs[i], tunes[i].facts);
        const char* at = reinterpret_cast<const char*>(&sound);
        std::size_t left = sizeof sound;
        while (left > 0) {
            // A pipe may take only part of a record, so the rest is written in further turns.
            const ssize_t written = write(out, at, left);
            if (written <= 0) _exit(1);
            at += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    close_mixer();
    _exit(0);
}

// Loops because one read may return less than a record. An end of the pipe before the last byte,
// as when a worker dies, gives false.
bool read_whole(int from, void* into, std::size_t bytes)
{
    char* at = static_cast<char*>(into);
    while (bytes > 0) {
        const ssize_t got = read(from, at, bytes);
        if (got <= 0) return false;
        at += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

// Fills in the `sound` of each tune and returns false if any record or worker fails. Workers share
// no memory with the parent after the fork, so their figures come back only through the pipes.
bool measure_all(const std::vector<Input>& inputs, std::vector<Tune>& tunes)
{
    // The upper bound keeps workers from outnumbering tunes: 2 tunes on 8 cores give 2 workers.
    // hardware_concurrency may return 0, which becomes 1. The clamp needs at least one tune, and
    // main refuses a report without songs.
    const int workers = static_cast<int>(
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::min<std::size_t>(4, tunes.size())));
    std::vector<int> pipes;
    std::vector<pid_t> children;
    // Text still buffered at the fork would be copied into each child and could be printed twice.
    std::fflush(nullptr);
    for (int worker = 0; worker < workers; ++worker) {
        int ends[2];
        if (pipe(ends) != 0) return false;
        const pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            close(ends[0]);
            measure_in_worker(inputs, tunes, worker, workers, ends[1]);
        }
        // The parent must drop its write end before the next fork. Otherwise it, or a later
        // worker, would hold the pipe open and a dead worker would never show up as an end of
        // data.
        close(ends[1]);
        pipes.push_back(ends[0]);
        children.push_back(child);
    }
    // A worker's figures are small, so reading one worker to its end while
    // the others wait on a full pipe never holds anyone up for long.
    bool ok = true;
    for (int worker = 0; worker < workers; ++worker) {
        // The same stride as in measure_in_worker. Records carry no index, so this order alone
        // matches each one to its tune.
        for (std::size_t i = static_cast<std::size_t>(worker); i < tunes.size();
             i += static_cast<std::size_t>(workers)) {
            // After the first failure `ok` skips the remaining reads, while the pipes are still
            // closed and the children still waited for.
            ok = ok && read_whole(pipes[worker], &tunes[i].sound, sizeof tunes[i].sound) && tunes[i].sound.measured;
        }
        close(pipes[worker]);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A worker killed by a signal has no exit status, so WIFEXITED is tested first.
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) std::fprintf(stderr, "pellmora_music_render: a tune could not be measured\n");
    return ok;
}

// Collects the numbers in a list such as "01,02", here 1 and 2. Any character that is not a digit
// separates them, repeats merge, and text without digits gives an empty set.
std::set<int> slots_in(std::string_view text)
{
    std::set<int> slots;
    int value = -1;
    // The added comma closes a number that ends the text.
    for (const char c : std::string(text) + ",") {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // -1 means no number has begun, so a leading zero still starts one: "07" goes from -1
            // to 0 to 7.
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (value >= 0) {
            slots.insert(value);
            value = -1;
        }
    }
    return slots;
}

}  // namespace

int run_report(const std::vector<std::string>& paths, const std::string& ready, const std::string& pending)
{
    std::set<int> waiting = slots_in(pending_recomposition);
    // Slots named on the command line add to the built-in list and do not replace it.
    waiting.merge(slots_in(pending));
    const std::set<int> made_ready = slots_in(ready);
    const std::set<int> third_waiting = slots_in(pending_third_pass);
    std::vector<Input> inputs(paths.size());
    std::vector<Tune> tunes(paths.size());
    std::set<int> slots;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        int slot = 0;
        if (!read_song(paths[i], slot, inputs[i])) return 1;
        if (!slots.insert(slot).second) {
            std::fprintf(stderr, "%s: slot %02d is given twice\n", paths[i].c_str(), slot);
            return 1;
        }
        std::string error;
        // The facts must be there before measuring, since the workers take the groups of positions
        // and the drum and bass flags from them.
        if (!tune_facts(inputs[i].song, slot, inputs[i].module.size(), tunes[i].facts, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // `ready` wins: a slot named there counts fully even if it is also in a waiting list, and
        // this goes for both lists.
        tunes[i].pending = waiting.count(slot) != 0 && made_ready.count(slot) == 0;
        tunes[i].third_pending = third_waiting.count(slot) != 0 && made_ready.count(slot) == 0;
    }
    if (!measure_all(inputs, tunes)) return 1;
    return print_report(tunes) == 0 ? 0 : 1;
}
