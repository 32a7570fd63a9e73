// The world tool for designers and the tests:
//
//     world_tool check <world files...>
//     world_tool solve [--seconds S] [--jobs N] [--memory MB] [--write DIR] <world files...>
//     world_tool verify [--seconds S] [--jobs N] [--memory MB] --solutions DIR <world files...>
//     world_tool report [--seconds S] [--jobs N] [--memory MB] --solutions DIR [--output FILE] <world files...>
//     world_tool replay --record FILE <world files 01 to 34>
//
// check reports every broken rule; solve finds the shortest way out of each
// world (fewest pushes, then moves) or the bound it proved within the budget
// (per world), and with --write stores each found solution as DIR/world_NN.txt;
// verify replays the stored solutions and holds them against the solver;
// report writes the markdown table of all worlds; replay plays a game's
// record again and prints its outcome, as the world Hall of Fame would rank it.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/base/game_record.h"
#include "tools/worlds/world_check.h"
#include "tools/worlds/world_file.h"
#include "tools/worlds/world_replay.h"
#include "tools/worlds/world_report.h"
#include "tools/worlds/world_solver.h"
#include "world/record_replay.h"

namespace {

// Turns a command line into one of five runs over world files and an exit code. The options parsed
// in main go unchanged to the chosen run function, which first loads the files and then checks,
// solves or replays what was loaded. Solving and replaying stored solutions give vectors with one
// slot per loaded world, so the same index means the same world in all of them. A failure on one
// world usually only clears an ok flag while the rest go on, and that flag becomes exit code 0 or
// 1.
struct Options {
    std::string command;
    // Passed whole to every solve_board call, not divided among the jobs: with four jobs under the
    // default cap of 1 GiB, the searches may together store up to 4 GiB of states.
    SolveLimits limits;
    int jobs = 1;
    std::string solutions;
    std::string output;
    std::string write;
    std::string record;
    std::vector<std::string> files;
};

// Gives back 2, so that a wrong command line can be told from a run that found a fault, which ends
// with 1. Callers return its result directly.
int usage()
{
    std::fprintf(stderr,
                 "usage: world_tool check <world files...>\n"
                 "       world_tool solve [--seconds S] [--jobs N] [--memory MB] [--write DIR] <world files...>\n"
                 "       world_tool verify [--seconds S] [--jobs N] [--memory MB] --solutions DIR <world files...>\n"
                 "       world_tool report [--seconds S] [--jobs N] [--memory MB] --solutions DIR [--output FILE]"
                 " <world files...>\n"
                 "       world_tool replay --record FILE <world files 01 to 34>\n");
    return 2;
}

// False means the caller should print the usage. Options and files may be mixed in any order after
// the command, and a repeated option keeps its last value. The command word itself is not judged
// here but in main.
bool parse_options(int argc, char** argv, Options& options)
{
    if (argc < 2) return false;
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the argument after the option, so the loop does not take the value for a
        // file name. When the option is the last argument it gives null, and parsing fails.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--seconds" || arg == "--jobs" || arg == "--memory" || arg == "--solutions" || arg == "--output" ||
            arg == "--write" || arg == "--record") {
            const char* v = value();
            if (!v) return false;
            // Text that is not a number reads as 0, which for the jobs is raised to 1. Memory is
            // given in units of 2^20 bytes: 512 becomes 536870912.
            if (arg == "--seconds") options.limits.seconds = std::atof(v);
            else if (arg == "--jobs") options.jobs = std::max(1, std::atoi(v));
            else if (arg == "--memory") options.limits.memory_bytes = std::size_t(std::atol(v)) << 20;
            else if (arg == "--solutions") options.solutions = v;
            else if (arg == "--output") options.output = v;
            else if (arg == "--record") options.record = v;
            else options.write = v;
        } else if (arg.rfind("--", 0) == 0) {
            // A leading "--" that matched none of the names above is refused rather than read as a
            // file, so a mistyped option cannot pass as a world.
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    return !options.files.empty();
}

// Runs `work` on every index from 0 to count - 1 on `jobs` threads.
template <typename Work>
void in_parallel(std::size_t count, int jobs, Work work)
{
    // Shared by all threads: each fetch hands out an index once, so no two calls of work get the
    // same one. With count 3 and two threads, one may take 0 and 2 while the other takes 1; slow
    // items do not hold up the rest.
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i; (i = next++) < count;) work(i);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too: four jobs make three new threads,
    // and one job makes none.
    for (int j = 1; j < jobs; ++j) threads.emplace_back(run);
    run();
    // Joining before the return is needed because the threads use next and work by reference, and
    // callers read the results right after.
    for (std::thread& t : threads) t.join();
}

std::string pushes_and_moves(int pushes, int moves)
{
    return std::to_string(pushes) + " pushes, " + std::to_string(moves) + " moves";
}

// Loads every file; a malformed one is reported and left out.
bool load(const Options& options, std::vector<WorldFile>& worlds)
{
    bool ok = true;
    for (const std::string& path : options.files) {
        WorldFile world;
        std::string error;
        if (!read_world_file(path, world, error)) {
            std::printf("%s\n", error.c_str());
            ok = false;
            // The remaining files are still read, so one run names each malformed file. The
            // returned false does not empty the list: the worlds that could be read are there for
            // the caller.
            continue;
        }
        worlds.push_back(world);
    }
    return ok;
}

// Solves every world that is safe to play; the others are reported.
std::vector<SolveResult> solve_all(const std::vector<WorldFile>& worlds, const Options& options,
                                   std::vector<bool>& playable)
{
    // Sized before any thread starts, so each job writes its own element and the vector never
    // grows under them.
    std::vector<SolveResult> results(worlds.size());
    playable.assign(worlds.size(), true);
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        for (const std::string& broken : check_invariants(worlds[i])) {
            std::printf("%s\n", broken.c_str());
            // Flags are written only in this single-threaded pass; the jobs just read them. That
            // matters because vector<bool> packs its flags into shared words, where writes from
            // several threads would collide.
            playable[i] = false;
        }
    }
    in_parallel(worlds.size(), options.jobs, [&](std::size_t i) {
        // A skipped world keeps a default result, whose outcome reads out_of_time. Callers must
        // look at playable first to tell it from a real search.
        if (playable[i]) results[i] = solve_board(start_board(worlds[i]), options.limits);
    });
    return results;
}

int run_check(const Options& options)
{
    std::vector<WorldFile> worlds;
    bool ok = load(options, worlds);
    for (const WorldFile& world : worlds)
        for (const std::string& broken : check_world(world)) {
            std::printf("%s\n", broken.c_str());
            ok = false;
        }
    if (ok) std::printf("%zu worlds checked, no rule broken\n", worlds.size());
    return ok ? 0 : 1;
}

int run_solve(const Options& options)
{
    std::vector<WorldFile> worlds;
    bool ok = load(options, worlds);
    std::vector<bool> playable;
    std::vector<SolveResult> results = solve_all(worlds, options, playable);
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        if (!playable[i]) {
            ok = false;
            // The broken rules were already printed by solve_all, so only the exit code is left to
            // set.
            continue;
        }
        const SolveResult& r = results[i];
        std::printf("world %d: ", worlds[i].number);
        if (r.outcome == SolveOutcome::solved) {
            std::printf("%s: %s", pushes_and_moves(r.pushes, r.moves).c_str(), r.solution.c_str());
            if (!options.write.empty()) {
                std::ofstream out(solution_file_path(options.write, worlds[i].number));
                out << r.solution << "\n";
                if (!out) ok = false;
            }
        } else if (r.outcome == SolveOutcome::unsolvable) {
            std::printf("no way out");
            ok = false;
        } else {
            // Running out of time or memory leaves ok alone: a proven bound counts as an answer,
            // unlike a world with no way out.
            std::printf("%s, at least %d pushes", outcome_name(r.outcome), r.pushes_bound);
        }
        std::printf(" (%zu states, %.1f s)\n", r.states, r.seconds);
    }
    return ok ? 0 : 1;
}

// The stored solution of each world, replayed; a fault is reported.
std::vector<std::optional<ReplayResult>> replay_stored(const std::vector<WorldFile>& worlds, const Options& options,
                                                       bool report_faults, bool& ok)
{
    std::vector<std::optional<ReplayResult>> stored(worlds.size());
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        std::string moves, error;
        std::string path = solution_file_path(options.solutions, worlds[i].number);
        if (!read_solution_file(path, moves, error)) {
            if (report_faults) std::printf("world %d: no stored solution: %s\n", worlds[i].number, error.c_str());
            ok = false;
            continue;
        }
        // The slot stays empty without touching ok, since a board that breaks the invariants must
        // not be replayed. run_verify fails such a world through playable instead.
        if (!check_invariants(worlds[i]).empty()) continue;
        ReplayResult replay = replay_moves(start_board(worlds[i]), moves);
        if (!replay.error.empty()) {
            if (report_faults)
                std::printf("world %d: the stored solution %s: %s\n", worlds[i].number, path.c_str(),
                            replay.error.c_str());
            ok = false;
            continue;
        }
        stored[i] = replay;
    }
    return stored;
}

int run_verify(const Options& options)
{
    if (options.solutions.empty()) return usage();
    std::vector<WorldFile> worlds;
    bool ok = load(options, worlds);
    std::vector<std::optional<ReplayResult>> stored = replay_stored(worlds, options, true, ok);
    std::vector<bool> playable;
    std::vector<SolveResult> results = solve_all(worlds, options, playable);
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        if (!playable[i]) ok = false;
        // An empty slot of a playable world has already been reported and has cleared ok in
        // replay_stored.
        if (!playable[i] || !stored[i]) continue;
        const SolveResult& r = results[i];
        const ReplayResult& s = *stored[i];
        const int n = worlds[i].number;
        const std::string kept = pushes_and_moves(s.pushes, s.moves);
        if (r.outcome == SolveOutcome::solved) {
            if (r.pushes != s.pushes || r.moves != s.moves) {
                // Pairs compare pushes first and moves only on a tie, the solver's own order: (3,
                // 18) is less than (4, 7). A replayed solution below the claimed shortest
                // disproves the claim.
                bool shorter = std::pair(s.pushes, s.moves) < std::pair(r.pushes, r.moves);
                std::printf("world %d: the stored solution takes %s, the solver's shortest %s%s\n", n, kept.c_str(),
                            pushes_and_moves(r.pushes, r.moves).c_str(),
                            shorter ? " (a fault of the solver)" : ": store the shorter one");
                ok = false;
                continue;
            }
            std::printf("world %d: %s, the shortest\n", n, kept.c_str());
        } else if (r.outcome == SolveOutcome::unsolvable || r.pushes_bound > s.pushes) {
            // The stored solution has been replayed to an exit, so it refutes both "no way out"
            // and any bound above its pushes. With 4 pushes stored, a bound of 5 lands here, while
            // a bound of 4 is consistent and goes to the last branch.
            std::printf(
                "world %d: the solver proved at least %d pushes, yet the stored solution takes %s"
                " (a fault of the solver)\n",
                n, r.pushes_bound, kept.c_str());
            ok = false;
        } else {
            // Neither confirmed as shortest nor contradicted, so the world does not fail the run.
            std::printf("world %d: %s, the solver %s at %d pushes or more\n", n, kept.c_str(), outcome_name(r.outcome),
                        r.pushes_bound);
        }
    }
    return ok ? 0 : 1;
}

int run_report(const Options& options)
{
    if (options.solutions.empty()) return usage();
    std::vector<WorldFile> worlds;
    bool ok = load(options, worlds);
    // Kept apart from ok, so a world without a usable stored solution still gets its row and does
    // not change the exit code.
    bool stored_ok = true;
    std::vector<std::optional<ReplayResult>> stored = replay_stored(worlds, options, false, stored_ok);
    std::vector<bool> playable;
    std::vector<SolveResult> results = solve_all(worlds, options, playable);
    std::vector<WorldSummary> summaries;
    for (std::size_t i = 0; i < worlds.size(); ++i) summaries.push_back({worlds[i], results[i], stored[i]});
    // Puts the rows in world order whatever the order of the files on the command line. Sorting
    // comes after the summaries are built, because until then the three vectors are matched by
    // index.
    std::sort(summaries.begin(), summaries.end(),
              [](const WorldSummary& a, const WorldSummary& b) { return a.world.number < b.world.number; });

    std::string text = worlds_report(summaries);
    if (options.output.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        // Binary mode keeps the line ends as they are in the text on every platform.
        std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", options.output.c_str());
            return 1;
        }
    }
    return ok ? 0 : 1;
}

int run_replay(const Options& options)
{
    if (options.record.empty()) return usage();
    std::vector<WorldFile> worlds;
    // Unlike the other commands, this one stops at the first unreadable set: a world left out
    // would shift the table.
    if (!load(options, worlds)) return 1;
    std::sort(worlds.begin(), worlds.end(), [](const WorldFile& a, const WorldFile& b) { return a.number < b.number; });
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        // After sorting, entry i must be world i + 1. This catches gaps and duplicates alike: 1, 3
        // fails at the second entry, and so does 1, 1, 2.
        if (worlds[i].number != static_cast<int>(i) + 1) {
            std::printf("replay: the worlds must be world_01.txt up to the last, each once\n");
            return 1;
        }
        strings.push_back(world_string(worlds[i]));
    }
    std::vector<const char*> table;
    // Filled only once strings is complete, as a growing vector moves its strings and could leave
    // these pointers dangling. strings must also outlive the replay below.
    for (const std::string& world : strings) table.push_back(world.c_str());

    std::ifstream in(options.record, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. Binary mode
    // keeps the byte offsets reported below true to the file.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened has its fail bit set without end of file. An empty file passes
    // here and is left to read_record_text.
    if (!in.good() && !in.eof()) {
        std::printf("%s: cannot be read\n", options.record.c_str());
        return 1;
    }
    auto record = std::make_unique<GameRecord>();
    const RecordTextRead read = read_record_text(text, *record);
    if (read.error != RecordTextError::none) {
        std::printf("%s: byte %zu: %s\n", options.record.c_str(), read.offset,
                    std::string(record_text_error_text(read.error)).c_str());
        return 1;
    }
    const ReplaySummary summary = replay_record(*record, table);
    if (summary.error != ReplayError::none) {
        const std::string why(replay_error_text(summary.error));
        // Only these errors are reported with an event number. Events count from 0 inside and from
        // 1 in the message, so index 0 prints as event 1.
        const bool at_event = summary.error == ReplayError::unknown_letter ||
                              summary.error == ReplayError::move_moves_nothing ||
                              summary.error == ReplayError::event_after_end;
        if (at_event) std::printf("%s: event %u: %s\n", options.record.c_str(), summary.event + 1, why.c_str());
        else std::printf("%s: %s\n", options.record.c_str(), why.c_str());
        return 1;
    }
    std::printf("%u events: world %u, %u pushes, %u moves\n", record->count, summary.world, summary.pushes,
                summary.moves);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // Also fails when no files are given, so the run functions can count on at least one path.
    if (!parse_options(argc, argv, options)) return usage();
    if (options.command == "check") return run_check(options);
    if (options.command == "solve") return run_solve(options);
    if (options.command == "verify") return run_verify(options);
    if (options.command == "report") return run_report(options);
    if (options.command == "replay") return run_replay(options);
    return usage();
}
