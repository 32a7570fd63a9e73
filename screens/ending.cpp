// The ending: a night scene of the escape with a rippling moat, and the
// mascot's farewell, one line every 250 ticks.
#include <cstdlib>
#include <cstring>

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

constexpr int mascot_x = 269;
constexpr int mascot_y = 118;

// The strip of the moat's wave crest that the ripple turns round.
constexpr int ripple_left = 112;
constexpr int ripple_right = 159;
constexpr int ripple_top = 148;
constexpr int ripple_rows = 4;

struct Star {
    int x, y;
    uint8_t colour;
};

static constexpr Star stars[] = {{135, 48, 22}, {155, 12, 30}, {194, 15, 23}, {231, 7, 10}, {296, 43, 13}};

static void draw_scene()
{
    const int wall = tile_wall + std::rand() % wall_style_count;
    blit_tile(wall, 96, 0);  // a single battlement
    for (int y = 16; y <= 240; y += 16)
        for (int x = 0; x <= 96; x += 16) blit_tile(wall, x, y);
    for (const int x : {112, 128, 144}) blit_tile(tile_water, x, 144);
    fill_box(112, 160, 159, 255, 15);
    for (int y = 128; y <= 240; y += 16)
        for (int x = 160; x <= 304; x += 16) blit_tile(tile_earth, x, y);
    const uint8_t* grass = tile_image(tile_grass_source) + grass_strip_first_row * tile_sheet_width;
    for (int x = 160; x <= 304; x += 16)
        blit_image(grass, static_cast<uint16_t>(x), 128, grass_strip_width, grass_strip_height, tile_sheet_width);
    blit_image(tile_image(tile_flowers), 198, 118, flower_row_width, tile_size, tile_sheet_width);
    blit_image(tile_image(tile_moon), 279, 5, moon_width, tile_size, tile_sheet_width);

    draw_text(173, 33, "Congratulations", 6);
    draw_text(201, 48, "You have", 25);
    draw_text(201, 58, "escaped.", 2);
    fill_box(191, 66, 273, 74, 5);
    draw_text(194, 73, "WELL DONE!", 20);
    for (const Star& star : stars) put_pixel(star.x, star.y, star.colour);

    game.sprite_x = mascot_x;
    game.sprite_y = mascot_y;
    game.save_under_valid = 0;
    game.sprite_image = sprite_frame(fade_frames);
    draw_sprite();
}

void scroll_ticker()
{
    listener.drew({.kind = DrawCall::Kind::ripple});
    uint32_t* pixels = lock_screen(lock_failed_message);
    if (pixels == nullptr) return;
    for (int y = ripple_top; y < ripple_top + ripple_rows; ++y) {
        uint32_t* row = pixels + y * screen_width;
        const uint32_t first = row[ripple_left];
        std::memmove(row + ripple_left, row + ripple_left + 1, (ripple_right - ripple_left) * sizeof(uint32_t));
        row[ripple_right] = first;
    }
    unlock_screen();
}

// Shows the next farewell line; returns false once the last one is drawn.
static bool show_next_ending_line()
{
    game.scroll_ticks = 0;
    fill_box(217, 104, 319, 112, 0);
    const char* line = ending_text[game.story_line];
    const int length = static_cast<int>(std::strlen(line));
    draw_text(272 - 4 * length, 110, line, length, 22);
    ++game.story_line;
    return game.story_line < ending_text.size();
}

enum class EndingTick { go_on, end, window_closed };

static EndingTick ending_tick()
{
    // The ticker turns between the wait and the poll, so this tick is not
    // wait_and_poll().
    platform.wait(tick_ms);
    scroll_ticker();
    platform.poll(game.event);
    if (game.event.type == event_quit) {
        game.quit_requested = 1;
        return EndingTick::window_closed;
    }
    if (game.event.type == event_key_down) {
        const uint32_t key = game.event.sym;
        consume_key();
        switch (key) {
        case key_escape: game.quit_requested = 1; break;  // the tick goes on; the ending ends after it
        case key_space: return EndingTick::end;
        default: shared_key(key, ending_music); break;
        }
    }
    if (platform.joystick_button(0)) return EndingTick::end;

    game.sprite_x = mascot_x;
    game.sprite_y = mascot_y;
    draw_mascot(4);
    step_mascot_clock(true);
    step_mascot_mouth();
    if (game.scroll_ticks == ticks_per_line - 1) {
        // The last line, a blank, is drawn but never pushed: "Good bye!!!" stays shown.
        if (!show_next_ending_line()) return EndingTick::end;
    } else {
        ++game.scroll_ticks;
    }
    update_rect(112, 104, 208, 50);
    return game.quit_requested != 0 ? EndingTick::end : EndingTick::go_on;
}

void run_ending()
{
    listener.screen_shown(GameScreen::ending);
    draw_scene();
    if (game.music_on != 0) play_music(ending_music);
    scroll_ticker();
    update_screen();
    for (int k = 1; k < fade_frame_count; ++k) {
        game.mascot_clock = static_cast<uint16_t>(k);  // the clock counts the fade-in frames
        platform.wait(tick_ms);
        game.sprite_image = sprite_frame(fade_frames + k);
        draw_sprite();
        scroll_ticker();
        update_rect(112, 92, 188, 60);
    }
    scroll_ticker();
    game.sprite_image = standing_frame();
    draw_sprite();  // shown by the first tick's push
    game.scroll_ticks = 210;
    game.story_line = 0;
    game.mascot_pose = pose_none;

    if (game.quit_requested == 0) {
        EndingTick result = EndingTick::go_on;
        while (result == EndingTick::go_on) result = ending_tick();
        // A closed window ends the program at once, with no game over.
        if (result == EndingTick::window_closed) return;
    }
    // Game over follows at the mascot's place, and ranks the game as world 35.
    game.lives = 0;
    game.player_x = mascot_x;
    game.player_y = mascot_y;
}
