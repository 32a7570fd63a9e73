// The real time of a walk and a push while a record is watched, at normal,
// double and fourfold speed, against the sum of their waits divided by the
// speed: the watch source (shell/watch.h) in front of the desktop's own
// devices, in the window at the scale the game picks for the desktop.
//
//   pellmora_watch_timing [repeats]
//
// Run it in an X server (scripts/benchmark --watch starts a virtual one of
// 1920 x 1080, where the game picks scale 3). Prints a Markdown table of
// medians and the slowest run, with how far each lies from its goal.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchmarks/timing_room.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/display_path.h"
#include "platform/desktop/record_files.h"
#include "platform/desktop/window_scale.h"
#include "platform/frame/shown_screen.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/flow.h"
#include "shell/watch.h"
#include "world/world.h"

namespace {

struct Animation {
    const char* name;
    uint16_t direction;
};
constexpr Animation animations[] = {{"walk", direction_left}, {"push", direction_right}};

uint64_t waited_ms = 0;
void counted_wait(uint32_t ms)
{
    waited_ms += ms;
}

// A fresh game in the room, its world started without real waits.
void fresh_game()
{
    fresh_room_game();
    platform = desktop_platform;
    platform.wait = counted_wait;
    start_world(1);
    forget_shown_screen();
    platform = desktop_platform;
}

}  // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    setenv(scale_method_variable, "nearest", 0);
    choose_display_path();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    platform = desktop_platform;
    // The game's own window: the scale it picks for this desktop.
    if (!platform.open_display(game_title, game_icon_title)) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    char driver[32] = "?";
    SDL_VideoDriverName(driver, sizeof driver);
    const char* scale = std::getenv(window_scale_variable);

    static GameRecord record;
    std::printf("Watching: real time of a walk and a push, video driver %s, window scale %s, %d runs each\n\n", driver,
                scale != nullptr ? scale : "?", repeats);
    std::printf("| Animation | Speed | Waits / speed | Median | Slowest run | Goal |\n");
    std::printf("|---|---:|---:|---:|---:|---|\n");
    bool all_within = true;
    for (const Animation& animation : animations) {
        fresh_game();
        platform.wait = counted_wait;
        waited_ms = 0;
        move_player(animation.direction);
        const double waits = static_cast<double>(waited_ms);
        // Play itself (no watch source) and the three speeds take turns, so
        // that a busy machine meets them alike.
        constexpr std::array<int, 4> speeds{0, 1, 2, 4};
        std::array<std::vector<double>, speeds.size()> runs;
        for (int k = 0; k < repeats; ++k)
            for (std::size_t i = 0; i < speeds.size(); ++i) {
                fresh_game();
                if (speeds[i] != 0) {
                    start_watching(record, "", steady_microseconds);
                    set_watch_speed(speeds[i]);
                }
                const auto start = std::chrono::steady_clock::now();
                move_player(animation.direction);
                const auto end = std::chrono::steady_clock::now();
                runs[i].push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
        for (std::size_t i = 0; i < speeds.size(); ++i) {
            const int speed = std::max(speeds[i], 1);
            const double target = waits / speed;
            const double tolerance = speed == 1 ? 0.05 : 0.10;
            const double middle = median(runs[i]);
            const bool within = std::abs(middle / target - 1) <= tolerance;
            if (speeds[i] != 0) all_within = all_within && within;
            std::printf("| %s | %s | %.1f ms | %.1f ms (%+.1f%%) | %.1f ms | within %.0f%%: %s |\n", animation.name,
                        speeds[i] == 0   ? "play, not watching"
                        : speeds[i] == 1 ? "1x"
                        : speeds[i] == 2 ? "2x"
                                         : "4x",
                        target, middle, 100 * (middle / target - 1), *std::max_element(runs[i].begin(), runs[i].end()),
                        100 * tolerance, within ? "yes" : "no");
        }
    }
    std::printf("\nEvery median of watching within its goal: %s.\n", all_within ? "yes" : "no");
    SDL_Quit();
    return all_within ? 0 : 1;
}
