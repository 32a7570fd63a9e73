// The floor under the animation timings: a bare SDL 1.2 program on the same
// display path as the game that replays what an animation of the game gave
// the library (its waits, and the rectangles it pushed, in the same order)
// without drawing anything. An animation replays with the waits alone (what
// the system's sleep adds) or with the pushes too (what presenting them
// adds); the game's own drawing is all the game adds on top of the second.
//
//   pellmora_bare_pushes TRACE
//
// TRACE is written by pellmora_timing: per animation a line "animation
// NAME", then "wait MS" and "push X Y W H" lines, then "end". Once its
// window is open the program prints "ready", then reads commands "N P" from
// its standard input, one a line: replay animation N (from 0) with the
// pushes (P 1) or without (P 0), and print the real time it took and the
// CPU time of its thread, in milliseconds. pellmora_timing drives it in turns with the game's own
// runs, so that both meet the same moments of a busy machine.
#include <SDL.h>
#include <sys/prctl.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/desktop/display_path.h"

namespace {

struct Step {
    bool push = false;
    int ms = 0;                      // a wait
    int x = 0, y = 0, w = 0, h = 0;  // a push, already inside the screen
};

struct Animation {
    std::vector<Step> steps;
};

bool read_trace(const char* path, std::vector<Animation>& animations)
{
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        Step step;
        if (std::strncmp(line, "animation ", 10) == 0) {
            animations.emplace_back();
        } else if (std::sscanf(line, "wait %d", &step.ms) == 1 && !animations.empty()) {
            animations.back().steps.push_back(step);
        } else if (std::sscanf(line, "push %d %d %d %d", &step.x, &step.y, &step.w, &step.h) == 4 &&
                   !animations.empty()) {
            step.push = true;
            animations.back().steps.push_back(step);
        }
    }
    std::fclose(file);
    return !animations.empty();
}

double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The real time the replay took; `cpu_ms` gets the CPU time its thread spent.
double replay(SDL_Surface* screen, const Animation& animation, bool with_pushes, double& cpu_ms)
{
    const double cpu_start = thread_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    for (const Step& step : animation.steps) {
        if (!step.push) {
            SDL_Delay(static_cast<Uint32>(step.ms));
        } else if (with_pushes) {
            SDL_UpdateRect(screen, step.x, step.y, static_cast<Uint32>(step.w), static_cast<Uint32>(step.h));
        }
    }
    const double real_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpu_ms = thread_cpu_ms() - cpu_start;
    return real_ms;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Animation> animations;
    if (argc < 2 || !read_trace(argv[1], animations)) {
        std::fprintf(stderr, "usage: pellmora_bare_pushes TRACE\n");
        return 2;
    }
    choose_display_path();
    // Its sleeps as precise as the game's (shell/platform.cpp).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE);
    if (screen == nullptr) return 1;
    SDL_FillRect(screen, nullptr, 0x0000BB);
    SDL_UpdateRect(screen, 0, 0, 0, 0);

    std::printf("ready\n");
    std::fflush(stdout);
    std::size_t index = 0;
    int with_pushes = 0;
    while (std::scanf("%zu %d", &index, &with_pushes) == 2 && index < animations.size()) {
        double cpu_ms = 0;
        const double real_ms = replay(screen, animations[index], with_pushes != 0, cpu_ms);
        std::printf("%.3f %.3f\n", real_ms, cpu_ms);
        std::fflush(stdout);
    }
    SDL_Quit();
    return 0;
}
