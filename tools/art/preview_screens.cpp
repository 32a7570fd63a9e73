// Screens as the game draws them, for the art preview: the game's own code
// composes each one into a screen of SDL's dummy video driver, with its waits
// made virtual through the back-end table, and the screen is read back pixel
// by pixel.
#include "tools/art/preview_screens.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "tools/art/preview_scenes.h"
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

bool open_screen(const char* what)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(screen_width, screen_height, 32, SDL_HWSURFACE) == nullptr) {
        std::fprintf(stderr, "no screen for the %s: %s\n", what, SDL_GetError());
        return false;
    }
    return true;
}

// The game as at program start, with the music off and the waits returning at once.
void fresh_game()
{
    reset_game_state();
    game.screen = SDL_GetVideoSurface();
    game.music_on = 0;
    build_world_table();
    // Waits return at once.
    platform = native_platform;
    platform.wait = [](uint32_t) {};
}

void press_space()
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&event);
}

}  // namespace

std::vector<Canvas> world_screens()
{
    if (!open_screen("worlds")) return {};
    fresh_game();
    game.lives = 3;
    // The exit styles come from a fixed seed, so the sheet is the same on every run.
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
    Canvas sheet =
        make_canvas(columns * (screen_width + gap) + gap, rows * (screen_height + label + gap) + gap, 0xFF202028);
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

std::vector<Canvas> scene_screens()
{
    if (!open_screen("scenes")) return {};
    std::vector<Canvas> screens;
    for (const PreviewScene scene : preview_scenes) {
        fresh_game();
        compose_scene(scene, press_space);
        screens.push_back(read_screen());
    }
    SDL_Quit();
    return screens;
}

Canvas scenes_sheet(const std::vector<Canvas>& screens)
{
    const int scale = 2, gap = 16;
    const int count = static_cast<int>(screens.size());
    Canvas sheet = make_canvas(count * (screen_width * scale + gap) + gap, screen_height * scale + 2 * gap, 0xFF202028);
    for (int i = 0; i < count; ++i) {
        const Canvas big = scaled(screens[static_cast<size_t>(i)], scale);
        const int left = gap + i * (screen_width * scale + gap);
        for (int r = 0; r < big.height; ++r)
            for (int c = 0; c < big.width; ++c)
                sheet.pixels[static_cast<size_t>((gap + r) * sheet.width + left + c)] =
                    big.pixels[static_cast<size_t>(r * big.width + c)];
    }
    return sheet;
}
