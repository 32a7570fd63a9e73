// The title screen and its attract loop: the mascot tells its story, shows
// the Hall of Fame halfway, and waits for a game to start.
#include <cstring>
#include <string_view>

#include "assets/art.h"
#include "assets/texts.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "music/music.h"
#include "screens/mascot.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "shell/input/input.h"
#include "shell/save/save_file.h"

constexpr int title_wall_style = 2;
// The mascot fades out of and into the title slower than a tick a frame.
constexpr uint32_t mascot_fade_ms = 50;
constexpr uint16_t hall_of_fame_line = 68;  // "Hall Of Fame"
constexpr uint16_t interlude_after_line = 70;

struct TitleText {
    std::string_view text;
    int x, y;
    uint8_t colour;
};

// clang-format off
static constexpr TitleText key_help[] = {
    {"KEYS:", 144, 185, 20},
    {"Move = Arrows", 112, 198, 20},
    {"RETRY LEVEL = r", 104, 212, 4},
    {"QUIT   GAME = q", 104, 222, 4},
    {"Or use the Joystick", 88, 238, 18},
    {"Press Space/Fire to start", 64, 254, 15},
};
// clang-format on

static void draw_wall_row(int y, int first_x, int last_x)
{
    for (int x = first_x; x <= last_x; x += 16) blit_tile(tile_wall + title_wall_style, x, y);
}

static void draw_brick_frame()
{
    for (const int x : {0, 16, 152, 168, 288, 304}) blit_tile(tile_wall + title_wall_style, x, 0);
    draw_wall_row(16, 0, 304);
    draw_wall_row(32, 0, 304);
    for (int y = 48; y <= 128; y += 16) {
        draw_wall_row(y, 0, 48);
        draw_wall_row(y, 272, 304);
    }
    draw_wall_row(144, 0, 304);
    draw_wall_row(160, 0, 304);
}

void draw_title_screen()
{
    clear_screen();
    game.world_number = 1;
    game.lives = 3;
    draw_brick_frame();
    blit_image(logo.data(), 92, 52, logo_width, logo_height, logo_width);
    draw_text(73, 87, version_line, 11);
    draw_text(77, 101, author_line, 9);

    // The sign hangs on two posts; its one-pixel end columns round its corners.
    fill_box(112, 16, 114, 25, 19);
    fill_box(225, 16, 227, 25, 19);
    fill_box(77, 26, 252, 35, 15);
    fill_box(76, 27, 76, 34, 15);
    fill_box(253, 27, 253, 34, 15);
    draw_text(77, 33, web_address_line, 6);

    fill_box(141, 178, 183, 186, 31);
    for (const TitleText& line : key_help) draw_text(line.x, line.y, line.text, line.colour);

    game.sprite_x = 160;
    game.sprite_y = 128;
    game.sprite_image = standing_frame();
    game.save_under_valid = 0;
    draw_sprite();

    game.scroll_y = 118;
    game.scroll_ticks = 181;
    game.story_line = 0;
    update_screen();
}

// The mascot leaves the title, the Hall of Fame appears, and the mascot
// comes back standing inside the table.
static void hall_of_fame_interlude()
{
    fade_mascot_out(mascot_fade_ms);
    platform.wait(20);
    clear_screen();
    game.scroll_y = 125;
    game.sprite_x = 160;
    game.sprite_y = 128;
    game.sprite_image = sprite_frame(fade_frames);
    game.save_under_valid = 0;
    draw_hall_of_fame(1);
    draw_sprite();
    update_screen();
    fade_mascot_in(mascot_fade_ms);
    game.scroll_ticks = 216;
}

static void show_next_story_line()
{
    game.scroll_ticks = 0;
    fill_box(66, game.scroll_y - 6, 271, game.scroll_y + 1, 0);
    const char* line = story_text[game.story_line];
    const int length = static_cast<int>(std::strlen(line));
    draw_text(168 - 4 * length, game.scroll_y, line, length, 22);
    ++game.story_line;
    // Lines 69 and 84 are painted over before they reach the display.
    if (game.story_line == interlude_after_line) hall_of_fame_interlude();
    if (game.story_line == story_text.size()) {
        game.story_line = 0;
        draw_title_screen();
    }
}

enum class TitleKey { go_on, start, quit };

static TitleKey react_to_key()
{
    switch (game.event.sym) {
    case key_l: load_saved_game(); return TitleKey::start;  // the key stays in the record
    case key_escape:
    case key_q: game.quit_requested = 1; return TitleKey::quit;
    case key_space: consume_key(); return TitleKey::start;
    case key_return: game.scroll_ticks = ticks_per_line - 1; break;
    case key_h:
        game.story_line = hall_of_fame_line;
        game.scroll_ticks = ticks_per_line - 1;
        break;
    default: shared_key(game.event.sym, title_music); break;
    }
    consume_key();
    return TitleKey::go_on;
}

void title_loop()
{
    listener.screen_shown(GameScreen::title);
    if (game.music_on != 0) play_music(title_music);
    clear_move_counts();
    game.loaded_game = 0;
    game.mascot_clock = 0;
    game.mascot_pose = pose_none;
    draw_title_screen();

    while (game.quit_requested == 0) {
        if (!wait_and_poll()) return;
        if (game.event.type == event_key_down) {
            const TitleKey reaction = react_to_key();
            if (reaction == TitleKey::quit) return;
            if (reaction == TitleKey::start) break;
        }
        if (platform.joystick_button(0)) break;

        // The frame uses the pose and mouth of the tick before.
        draw_mascot(5);
        step_mascot_clock(false);
        step_mascot_mouth();
        if (game.scroll_ticks == ticks_per_line - 1) {
            show_next_story_line();
        } else {
            ++game.scroll_ticks;
        }
        update_rect(66, game.scroll_y - 6, 205, 40);
    }
    fade_mascot_out(mascot_fade_ms);
}
