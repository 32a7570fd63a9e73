// Screens as the game draws them, for the art preview: the game's own code
// composes each one into the screen in memory (platform/frame), with waits
// that return at once, and the screen is read back pixel by pixel.
#include "tools/art/preview_screens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/worlds.h"
#include "gfx/screen.h"
#include "platform/frame/memory_platform.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"
#include "tools/art/preview_scenes.h"
#include "world/world.h"

namespace {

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

// Space, pressed once: the scenes that wait for a key get it at their first poll.
bool space_pending = false;

bool poll_space(InputEvent& event)
{
    if (!space_pending) return false;
    space_pending = false;
    event = InputEvent{event_key_down, key_space, ' '};
    return true;
}

void press_space()
{
    space_pending = true;
}

// The game as at program start, with the music off, on the screen in memory.
void fresh_game()
{
    reset_game_state();
    game.music_on = 0;
    build_world_table();
    platform = memory_platform;
    platform.poll = poll_space;
    space_pending = false;
}

}  // namespace

std::vector<Canvas> world_screens()
{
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
    std::vector<Canvas> screens;
    for (const PreviewScene scene : preview_scenes) {
        fresh_game();
        compose_scene(scene, press_space);
        screens.push_back(read_screen());
    }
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
