// How long the game's animations take in real time against what their waits
// add up to: a walk, a push, a world start and the exit sequence, each run by
// the real world code with real waits. The drawing goes to whatever display
// the media library opens: its dummy driver unless SDL_VIDEODRIVER says
// otherwise, so the same program also measures a real window.
//
//   pellmora_timing [repeats]
//
// Prints one table row per animation: the sum of its waits, the measured
// mean, the slowest run, and how far each lies from the sum.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "shell/display_path.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/seam.h"
#include "world/world.h"

namespace {

// Seven cells by three: the player between floor on the left and a box with
// floor beyond it on the right.
constexpr char room[] = {' ' + 7, ' ' + 3,
                         '@', '@', '@', '@', '@', '@', '@',
                         '@', '.', 'P', 'B', '.', '.', '@',
                         '@', '@', '@', '@', '@', '@', '@', '\0'};

struct Animation {
    const char* name;
    void (*prepare)();  // runs in virtual time
    void (*run)();      // the part that is timed
};

const Animation animations[] = {
    {"walk", [] { start_world(1); }, [] { move_player(direction_left); }},
    {"push", [] { start_world(1); }, [] { move_player(direction_right); }},
    {"world start", [] {}, [] { start_world(1); }},
    {"exit sequence (with the next world's start)", [] { start_world(1); }, [] { exit_world(); }},
};

// The state of a fresh game in the room, the random generator seeded alike
// for every run of an animation so that the exit's cheer is the same.
void fresh_game(unsigned seed)
{
    SDL_Surface* screen = game.screen;
    reset_game_state();
    game.screen = screen;
    build_world_table();
    game.world_table[1] = room;
    game.world_number = 1;
    game.lives = 3;
    game.music_on = 0;  // no audio is opened
    std::srand(seed);
}

// Milliseconds the animation took: virtual (its waits) or real.
double run_once(const Animation& animation, unsigned seed, bool real)
{
    fresh_game(seed);
    test_seam.active = true;
    animation.prepare();
    test_seam.now_ms = 0;
    test_seam.active = !real;
    const auto start = std::chrono::steady_clock::now();
    animation.run();
    const auto end = std::chrono::steady_clock::now();
    return real ? std::chrono::duration<double, std::milli>(end - start).count()
                : static_cast<double>(test_seam.now_ms);
}

}  // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    choose_display_path();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || (game.screen = SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE)) == nullptr) {
        std::fprintf(stderr, "no screen: %s\n", SDL_GetError());
        return 1;
    }
    char driver[32] = "?";
    SDL_VideoDriverName(driver, sizeof driver);

    std::printf("Real time of the animations, %d runs each, video driver %s\n\n", repeats, driver);
    std::printf("| Animation | Waits add up to | Measured (mean) | Slowest run | Mean off by | Slowest off by |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    bool within = true;
    for (const Animation& animation : animations) {
        // One seed for every run: the exit's cheer, and so its waits, stay the same.
        const unsigned seed = 1000;
        const double waits = run_once(animation, seed, false);
        std::vector<double> measured;
        for (int k = 0; k < repeats; ++k) measured.push_back(run_once(animation, seed, true));
        const double mean = std::accumulate(measured.begin(), measured.end(), 0.0) / repeats;
        const double slowest = *std::max_element(measured.begin(), measured.end());
        within = within && slowest <= 1.02 * waits;
        std::printf("| %s | %.0f ms | %.1f ms | %.1f ms | %+.2f%% | %+.2f%% |\n", animation.name, waits, mean, slowest,
                    100 * (mean / waits - 1), 100 * (slowest / waits - 1));
    }
    std::printf("\n%s\n", within ? "Every run within 2% of its waits." : "Some run took more than 2% over its waits.");
    SDL_Quit();
    return within ? 0 : 1;
}
