// How long the game's animations take in real time against what their waits
// add up to: a walk, a push, a world start and the exit sequence, each run by
// the real world code with real waits. Every wait is a fixed one, so what the
// game draws and pushes to the display between them comes on top; this
// measures how much. Beside the game, the bare program pellmora_bare_pushes
// replays the same waits and the same pushed rectangles in the same order
// without drawing: with the waits alone it shows what the system's sleep
// adds, with the pushes too what the library's presenting of them adds. The
// three are run in turns, so that a busy machine meets them alike.
//
//   pellmora_timing [--fullscreen] [repeats] [trace file]
//
// The trace of the waits and pushes is kept in the file when one is named.
// The display is whatever the media library opens: its dummy driver unless
// SDL_VIDEODRIVER names another, at the window scale SDL12COMPAT_WINDOW_SCALING
// gives (1 when unset), on the game's display path; with --fullscreen the
// game's display is switched to fullscreen as keypad Enter does (the bare
// program stays in its window). Prints a Markdown table
// of medians over the runs, with how far each lies above the sum of the
// waits, and the CPU time of each program's thread, which a busy machine
// hardly changes: the game's drawing and the library's presenting of the
// pushes, the bare program's presenting alone.
#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchmarks/timing_room.h"
#include "gfx/screen.h"
#include "harness/test_platform.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/display_path.h"
#include "platform/desktop/window_scale.h"
#include "platform/frame/shown_screen.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "world/world.h"

namespace {

struct Animation {
    const char* name;
    void (*prepare)();  // runs in virtual time
    void (*run)();      // the part that is timed
};

const Animation animations[] = {
    {"walk", [] { start_world(1); }, [] { move_player(direction_left); }},
    {"push", [] { start_world(1); }, [] { move_player(direction_right); }},
    {"world start", [] {}, [] { start_world(1); }},
    {"exit sequence, with the next world's start", [] { start_world(1); }, [] { exit_world(); }},
};

// The waits and the pushes that reached the library, in their order, as
// lines of the trace that pellmora_bare_pushes reads.
std::string trace;
bool push_pending = false;
uint64_t pushes_before = 0;
int pending_x = 0, pending_y = 0, pending_w = 0, pending_h = 0;

// A push asked for is traced once it is known to have reached the library:
// the game leaves out a push that would show nothing new.
void settle_push()
{
    if (!push_pending) return;
    push_pending = false;
    if (test_seam.pushes == pushes_before) return;
    const int left = std::max(pending_x, 0);
    const int top = std::max(pending_y, 0);
    const int right = std::min(pending_x + pending_w, 320);
    const int bottom = std::min(pending_y + pending_h, 256);
    trace += "push " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right - left) + " " +
             std::to_string(bottom - top) + "\n";
}

// Runs the animation once in virtual time, tracing it; returns the sum of its waits.
double record(const Animation& animation)
{
    fresh_room_game();
    install_test_platform();
    animation.prepare();
    test_seam.now_ms = 0;
    trace += std::string("animation ") + animation.name + "\n";
    test_seam.on_update = [](int x, int y, int w, int h) {
        settle_push();
        push_pending = true;
        pushes_before = test_seam.pushes;
        pending_x = x, pending_y = y, pending_w = w, pending_h = h;
    };
    test_seam.on_wait = [](uint32_t ms) {
        settle_push();
        trace += "wait " + std::to_string(ms) + "\n";
    };
    animation.run();
    settle_push();
    trace += "end\n";
    test_seam.on_update = nullptr;
    test_seam.on_wait = nullptr;
    return static_cast<double>(test_seam.now_ms);
}

double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds of real time the animation takes; `cpu_ms` gets the CPU time
// the game's thread spent on it, drawing and the library's presenting.
double run_real(const Animation& animation, double& cpu_ms)
{
    fresh_room_game();
    install_test_platform();
    animation.prepare();
    platform = desktop_platform;
    const double cpu_start = thread_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    animation.run();
    const auto end = std::chrono::steady_clock::now();
    cpu_ms = thread_cpu_ms() - cpu_start;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The bare program, running beside this one: commands go to its standard
// input, its answers come from its standard output.
struct BareProgram {
    pid_t pid = -1;
    FILE* commands = nullptr;
    FILE* answers = nullptr;
};

// Starts pellmora_bare_pushes, from the folder of this program, on the trace
// and waits until its window is open.
bool start_bare_program(const std::string& trace_path, BareProgram& bare)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = '\0';
    std::string program(self);
    program = program.substr(0, program.rfind('/') + 1) + "pellmora_bare_pushes";

    int to_child[2], from_child[2];
    if (pipe(to_child) != 0) return false;
    if (pipe(from_child) != 0) return false;
    bare.pid = fork();
    if (bare.pid < 0) return false;
    if (bare.pid == 0) {
        dup2(to_child[0], STDIN_FILENO);
        dup2(from_child[1], STDOUT_FILENO);
        for (const int end : {to_child[0], to_child[1], from_child[0], from_child[1]}) close(end);
        execl(program.c_str(), program.c_str(), trace_path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    bare.commands = fdopen(to_child[1], "w");
    bare.answers = fdopen(from_child[0], "r");
    char ready[16] = "";
    return bare.commands != nullptr && bare.answers != nullptr && std::fscanf(bare.answers, "%15s", ready) == 1 &&
           std::strcmp(ready, "ready") == 0;
}

// One replay by the bare program: its real time, a negative one when it did
// not answer; `cpu_ms` gets the CPU time of its thread.
double bare_run(BareProgram& bare, std::size_t animation, bool with_pushes, double& cpu_ms)
{
    double ms = -1;
    if (std::fprintf(bare.commands, "%zu %d\n", animation, with_pushes ? 1 : 0) < 0 ||
        std::fflush(bare.commands) != 0 || std::fscanf(bare.answers, "%lf %lf", &ms, &cpu_ms) != 2)
        return -1;
    return ms;
}

void stop_bare_program(BareProgram& bare)
{
    if (bare.commands != nullptr) std::fclose(bare.commands);  // end of its input: it quits
    if (bare.answers != nullptr) std::fclose(bare.answers);
    if (bare.pid > 0) waitpid(bare.pid, nullptr, 0);
}

std::string with_share(double ms, double waits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%+.1f%%)", ms, 100 * (ms / waits - 1));
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool fullscreen = argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0;
    if (fullscreen) {
        --argc;
        ++argv;
    }
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const char* kept_trace = argc > 2 ? argv[2] : nullptr;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // As the game sets them: sharp pixels, and its display path.
    setenv(scale_method_variable, "nearest", 0);
    choose_display_path();
    const char* scale = std::getenv(window_scale_variable);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || (game.screen = SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE)) == nullptr) {
        std::fprintf(stderr, "no screen: %s\n", SDL_GetError());
        return 1;
    }
    if (fullscreen) desktop_platform.toggle_fullscreen();
    char driver[32] = "?";
    SDL_VideoDriverName(driver, sizeof driver);

    std::vector<double> waits;
    for (const Animation& animation : animations) waits.push_back(record(animation));
    char temporary[] = "/tmp/pellmora-timing-XXXXXX";
    const int trace_file =
        kept_trace != nullptr ? open(kept_trace, O_WRONLY | O_CREAT | O_TRUNC, 0644) : mkstemp(temporary);
    const std::string trace_path = kept_trace != nullptr ? kept_trace : temporary;  // as mkstemp named it
    const bool written =
        trace_file >= 0 && write(trace_file, trace.data(), trace.size()) == static_cast<ssize_t>(trace.size());
    if (trace_file >= 0) close(trace_file);
    BareProgram bare;
    bool bare_ran = written && start_bare_program(trace_path, bare);

    // Per animation: the game's runs, and the bare program's with and without its pushes.
    constexpr std::size_t count = std::size(animations);
    std::array<std::vector<double>, count> game_ms, bare_ms, sleep_ms, game_cpu, bare_cpu;
    for (std::size_t i = 0; i < count; ++i)
        for (int k = 0; k < repeats; ++k) {
            // Each takes its turn first in one run of three.
            double cpu = 0, unused = 0;
            for (int turn = 0; turn < 3; ++turn) {
                switch ((turn + k) % 3) {
                case 0:
                    game_ms[i].push_back(run_real(animations[i], cpu));
                    game_cpu[i].push_back(cpu);
                    break;
                case 1:
                    if (!bare_ran) break;
                    bare_ms[i].push_back(bare_run(bare, i, true, cpu));
                    bare_cpu[i].push_back(cpu);
                    break;
                default:
                    if (bare_ran) sleep_ms[i].push_back(bare_run(bare, i, false, unused));
                    break;
                }
            }
            bare_ran = bare_ran && bare_ms[i].back() >= 0 && sleep_ms[i].back() >= 0;
        }
    stop_bare_program(bare);
    if (kept_trace == nullptr) unlink(temporary);
    SDL_Quit();

    std::printf("Real time of the animations: video driver %s, %s %s, median of %d runs\n\n", driver,
                fullscreen ? "fullscreen; the bare program's window scale" : "window scale",
                scale != nullptr && *scale != '\0' ? scale : "1", repeats);
    std::printf(
        "| Animation | Waits add up to | Game | Game, slowest run | Bare program: the same waits and pushes "
        "| Bare program: the waits alone | CPU time: game | CPU time: bare program |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    bool within = true;
    for (std::size_t i = 0; i < count; ++i) {
        const double game_median = median(game_ms[i]);
        const double slowest = *std::max_element(game_ms[i].begin(), game_ms[i].end());
        within = within && game_median <= 1.02 * waits[i];
        char cpu[2][32] = {"-", "-"};
        std::snprintf(cpu[0], sizeof cpu[0], "%.2f ms", median(game_cpu[i]));
        if (bare_ran) std::snprintf(cpu[1], sizeof cpu[1], "%.2f ms", median(bare_cpu[i]));
        std::printf("| %s | %.0f ms | %s | %s | %s | %s | %s | %s |\n", animations[i].name, waits[i],
                    with_share(game_median, waits[i]).c_str(), with_share(slowest, waits[i]).c_str(),
                    bare_ran ? with_share(median(bare_ms[i]), waits[i]).c_str() : "-",
                    bare_ran ? with_share(median(sleep_ms[i]), waits[i]).c_str() : "-", cpu[0], cpu[1]);
    }
    std::printf("\nEvery animation's median within 2%% of its waits: %s.\n", within ? "yes" : "no");
    if (!bare_ran) std::printf("The bare program pellmora_bare_pushes could not be run beside this one.\n");
    return 0;
}
