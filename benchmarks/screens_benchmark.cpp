// What the game's own screens cost to draw, the push to the display included:
// each whole screen (the title, world 30, the Hall of Fame, the game-over
// summary, the ending) and one frame of each animation (a walk's step, a
// push's step, a tick of the title and of the ending). The waits return at
// once through the back-end table, which also marks where each frame ends. Times
// are the drawing thread's CPU time, so that other work on the machine does
// not count.
// Run: build/benchmarks/pellmora_benchmarks
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <vector>

#include "assets/art.h"
#include "gfx/screen.h"
#include "platform/desktop/desktop.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"
#include "world/world.h"

namespace {

// Seconds of CPU time this thread has used.
double cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The drawing before the first wait of a run, then between each two waits.
struct Frames {
    double mark = 0;
    std::vector<double> seconds;
    std::size_t quit_after = 0;  // a quit event is queued once this many frames were seen
};

Frames frames;

void no_wait(uint32_t)
{
}

void end_frame(uint32_t)
{
    frames.seconds.push_back(cpu_seconds() - frames.mark);
    if (frames.seconds.size() == frames.quit_after) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    frames.mark = cpu_seconds();
}

// A game as at program start with the screen open, the music off and no
// event queued. The display was last given a screen of another colour, so
// that a whole screen drawn next is pushed in full, as in the game.
void fresh_game()
{
    if (game.screen == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE);
    }
    SDL_Surface* screen = SDL_GetVideoSurface();
    reset_game_state();
    game.screen = screen;
    build_world_table();
    game.music_on = 0;
    platform = desktop_platform;
    platform.wait = no_wait;
    SDL_Event drained;
    while (SDL_PollEvent(&drained) != 0) {
    }
    SDL_FillRect(screen, nullptr, 0x123456);
    update_screen();
    std::srand(1);
}

// Runs `code` with the frames marked; a quit is queued after `quit_after` frames.
const std::vector<double>& run_frames(void (*code)(), std::size_t quit_after)
{
    frames = Frames{};
    frames.quit_after = quit_after;
    platform.wait = end_frame;
    frames.mark = cpu_seconds();
    code();
    platform.wait = no_wait;
    return frames.seconds;
}

template <typename Code>
double seconds_of(Code code)
{
    const double start = cpu_seconds();
    code();
    return cpu_seconds() - start;
}

// Each iteration sets a game up afresh, which costs far more than the drawing
// it times; a fixed count of iterations keeps the run short.
constexpr int screen_iterations = 2000;
constexpr int animation_iterations = 500;

// Reports frames first..last of each run: their mean as the time, and the
// frame that 99 in 100 frames stay under as a counter (the very slowest
// frame tells more about the machine's other work than about the drawing).
void report_frames(benchmark::State& state, void (*prepare)(), void (*code)(), std::size_t first, std::size_t last)
{
    std::vector<double> all;
    for (auto _ : state) {
        fresh_game();
        prepare();
        const std::vector<double>& seconds = run_frames(code, last + 1);
        const auto begin = seconds.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = seconds.begin() + static_cast<std::ptrdiff_t>(std::min(last + 1, seconds.size()));
        state.SetIterationTime(std::accumulate(begin, end, 0.0) / static_cast<double>(end - begin));
        all.insert(all.end(), begin, end);
    }
    if (all.empty()) return;
    const auto p99 = all.begin() + static_cast<std::ptrdiff_t>(all.size() * 99 / 100);
    std::nth_element(all.begin(), p99, all.end());
    state.counters["p99_frame_us"] = *p99 * 1e6;
}

void compose_title(benchmark::State& state)
{
    for (auto _ : state) {
        fresh_game();
        state.SetIterationTime(seconds_of(draw_title_screen));
    }
}
BENCHMARK(compose_title)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(screen_iterations);

void compose_world_30(benchmark::State& state)
{
    for (auto _ : state) {
        fresh_game();
        // The whole world is drawn and pushed before the fade-in's first wait.
        state.SetIterationTime(run_frames([] { start_world(30); }, 0).front());
    }
}
BENCHMARK(compose_world_30)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(screen_iterations);

void compose_hall_of_fame(benchmark::State& state)
{
    for (auto _ : state) {
        fresh_game();
        state.SetIterationTime(seconds_of([] {
            clear_screen();
            draw_hall_of_fame(1);
            update_screen();
        }));
    }
}
BENCHMARK(compose_hall_of_fame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(screen_iterations);

void compose_summary(benchmark::State& state)
{
    for (auto _ : state) {
        fresh_game();
        game.world_number = 30;
        game.total_moves = 4321;
        game.total_pushes = 765;
        // The summary is drawn after its first wait of 900 ms.
        state.SetIterationTime(run_frames(game_over_summary, 2).at(1));
    }
}
BENCHMARK(compose_summary)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(screen_iterations);

void compose_ending(benchmark::State& state)
{
    for (auto _ : state) {
        fresh_game();
        game.world_number = 35;
        state.SetIterationTime(run_frames(
                                   [] {
                                       start_world(35);
                                       run_ending();
                                   },
                                   1)
                                   .front());
    }
}
BENCHMARK(compose_ending)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(screen_iterations);

// World 30's player has floor to the right, then a box with floor beyond it.
void frame_of_a_walk(benchmark::State& state)
{
    report_frames(
        state, [] { start_world(30); }, [] { move_player(direction_right); }, 0, 7);
}
BENCHMARK(frame_of_a_walk)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(animation_iterations);

void frame_of_a_push(benchmark::State& state)
{
    report_frames(
        state,
        [] {
            start_world(30);
            move_player(direction_right);
        },
        [] { move_player(direction_right); }, 0, 7);
}
BENCHMARK(frame_of_a_push)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(animation_iterations);

// Ticks of the title after its composition: the mascot, the story, the push.
void tick_of_the_title(benchmark::State& state)
{
    report_frames(
        state, [] {}, title_loop, 1, 250);
}
BENCHMARK(tick_of_the_title)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(animation_iterations);

// Ticks of the ending after its fade-in: the ripple, the mascot, the push.
void tick_of_the_ending(benchmark::State& state)
{
    report_frames(
        state, [] { game.world_number = 35; },
        [] {
            start_world(35);
            run_ending();
        },
        fade_frame_count + 1, 250);
}
BENCHMARK(tick_of_the_ending)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(animation_iterations);

}  // namespace
