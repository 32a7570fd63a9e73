// Every world as the game draws it, for the art preview: the game's own
// start_world composes each one into a screen of SDL's dummy video driver,
// with its waits made virtual through the back-end table, and the screen is read
// back pixel by pixel.
#include "tools/art/preview_worlds.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/screen.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "world/world.h"

namespace {

constexpr int world_count = 34;

Canvas read_screen()
{
    Canvas canvas = make_canvas(screen_width, screen_height, 0xFF000000);
    const uint32_t* pixels = lock_screen(lock_failed_message);
    if (pixels == nullptr) return canvas;
    for (int i = 0; i < screen_width * screen_height; ++i)
        canvas.pixels[static_cast<size_t>(i)] = 0xFF000000u | pixels[i];
    unlock_screen();
    return canvas;
}

}  // namespace

std::vector<Canvas> world_screens()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(screen_width, screen_height, 32, SDL_HWSURFACE) == nullptr) {
        std::fprintf(stderr, "no screen for the worlds: %s\n", SDL_GetError());
        return {};
    }
    reset_game_state();
    game.screen = SDL_GetVideoSurface();
    game.music_on = 0;
    game.lives = 3;
    build_world_table();
    // Waits return at once; the exit styles come from a fixed seed, so the
    // sheet is the same on every run.
    platform = native_platform;
    platform.wait = [](uint32_t) {};
    std::srand(1);

    std::vector<Canvas> screens;
    for (int n = 1; n <= world_count; ++n) {
        game.world_number = static_cast<uint16_t>(n);
        start_world(static_cast<uint16_t>(n));
        screens.push_back(read_screen());
    }
    SDL_Quit();
    return screens;
}

Canvas worlds_sheet(const std::vector<Canvas>& screens, const ArtSheets& sheets)
{
    const int columns = 6, gap = 8, label = 12;
    const int rows = (static_cast<int>(screens.size()) + columns - 1) / columns;
    Canvas sheet = make_canvas(columns * (screen_width + gap) + gap, rows * (screen_height + label + gap) + gap,
                               0xFF202028);
    for (size_t i = 0; i < screens.size(); ++i) {
        const int x = gap + static_cast<int>(i) % columns * (screen_width + gap);
        const int y = gap + static_cast<int>(i) / columns * (screen_height + label + gap);
        const int n = static_cast<int>(i) + 1;
        draw_label(sheet, sheets, x, y, "world " + std::to_string(n) + ", wall style " + std::to_string(n % 10),
                   0xFFC8C8C8);
        for (int r = 0; r < screen_height; ++r)
            for (int c = 0; c < screen_width; ++c)
                sheet.pixels[static_cast<size_t>((y + label + r) * sheet.width + x + c)] =
                    screens[i].pixels[static_cast<size_t>(r * screen_width + c)];
    }
    return sheet;
}
