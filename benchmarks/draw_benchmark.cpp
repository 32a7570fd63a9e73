// What drawing costs: a whole world screen of 300 tiles, one step of the
// sprite, one line of text, and an idle tick of the play loop; and the
// fullscreen picture's enlarging of a pushed rectangle.
// Run: build/benchmarks/pellmora_benchmarks
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "music/music.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/whole_scale.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "shell/flow.h"
#include "world/world.h"

static void open_screen_once()
{
    if (game.screen != nullptr) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    game.screen = SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE);
    platform = desktop_platform;
}

static void compose_world_screen(benchmark::State& state)
{
    open_screen_once();
    for (auto _ : state) {
        clear_screen();
        for (int row = 0; row < 15; ++row)
            for (int column = 0; column < 20; ++column)
                blit_tile(tile_wall + (row + column) % 32, 16 * column, 8 + 16 * row);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(compose_world_screen);

static void move_sprite_one_step(benchmark::State& state)
{
    open_screen_once();
    game.sprite_image = standing_frame();
    game.save_under_valid = 0;
    game.sprite_y = 100;
    int x = 0;
    for (auto _ : state) {
        game.sprite_x = 100 + (x++ % 8) * 2;
        draw_sprite();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(move_sprite_one_step);

static void draw_a_line_of_text(benchmark::State& state)
{
    open_screen_once();
    for (auto _ : state) {
        draw_text(8, 100, "Press Space/Fire to start", 25, 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(draw_a_line_of_text);

static void push_whole_screen_to_display(benchmark::State& state)
{
    open_screen_once();
    // A pixel changes every time: a push of what the display already shows is left out.
    uint8_t colour = 0;
    for (auto _ : state) {
        put_pixel(0, 0, ++colour & 31);
        update_screen();
    }
}
BENCHMARK(push_whole_screen_to_display);

// Enlarging a pushed rectangle by 4 onto a 1920 x 1080 fullscreen surface,
// as the desktop's fullscreen display does at every push: a walk's 22 x 20,
// and the whole screen that a composed screen pushes.
static void enlarge_for_fullscreen(benchmark::State& state)
{
    const std::vector<uint32_t> frame(screen_width * screen_height, 0x00123456);
    const WholeScaleFit fit = whole_scale_fit(1920, 1080);
    std::vector<uint32_t> surface(static_cast<std::size_t>(fit.width * fit.height));
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const ScreenSpan span{0, 0, width, height};
    for (auto _ : state) {
        scale_span(frame.data(), span, surface.data(), fit.width, fit);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(enlarge_for_fullscreen)->Args({22, 20})->Args({320, 256});

// A play-loop tick with no input, its 18 ms wait made virtual: what a tick
// costs beyond its wait.
static void idle_play_tick(benchmark::State& state)
{
    open_screen_once();
    build_world_table();
    game.music_on = 0;
    game.lives = 3;
    platform.wait = [](uint32_t) {};
    start_world(30);
    for (auto _ : state) play_tick();
    platform = desktop_platform;
}
BENCHMARK(idle_play_tick);

BENCHMARK_MAIN();
