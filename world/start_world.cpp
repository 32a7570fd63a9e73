// Starting a world: the counters booked, the cells decoded and drawn, the
// HUD, the tune, and the player's fade-in.
#include <cstdlib>

#include "assets/art.h"
#include "assets/worlds.h"
#include "gfx/draw.h"
#include "gfx/hud_layout.h"
#include "gfx/number_field.h"
#include "gfx/screen.h"
#include "music/music.h"
#include "shell/base/game_state.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "world/world.h"

// The tile drawn for a cell character, or -1 for cells that show the cleared screen.
static int cell_tile(char cell, int wall_style)
{
    switch (cell) {
    case '@': return tile_wall + wall_style;
    case '.': return tile_floor;
    case 'B': return tile_box_b;
    case 'F': return tile_box_f;
    case 'I': return tile_slider_i;
    case 'Y': return tile_slider_y;
    case 'H': return tile_hole;
    case 'X': return game.exit_style / tile_size;  // the style is kept as the tile's x in the sheet
    case 'O': return tile_filled_b;
    case 'L': return tile_filled_f;
    case 'E': return tile_filled_slider;
    default: return -1;
    }
}

// Decodes world n into the grid, drawing every cell and placing the player.
static void decode_and_draw(uint16_t n)
{
    const char* world = game.world_table[n];
    game.grid_width = static_cast<uint16_t>(world[0] - 32);
    game.grid_height = static_cast<uint16_t>(world[1] - 32);
    game.grid_left = static_cast<int16_t>(160 - 8 * game.grid_width);
    const int top = 128 - 8 * game.grid_height;
    const int wall_style = n % wall_style_count;
    const int cells = game.grid_width * game.grid_height;
    for (int i = 0; i < cells; ++i) {
        const int x = game.grid_left + 16 * (i % game.grid_width);
        const int y = top + 16 * (i / game.grid_width);
        const char cell = world[2 + i];
        const int tile = cell_tile(cell, wall_style);
        if (tile >= 0) blit_tile(tile, x, y);
        if (cell == 'P') {
            blit_tile(tile_floor, x, y);
            game.player_row = static_cast<uint16_t>(i / game.grid_width);
            game.player_col = static_cast<uint16_t>(i % game.grid_width);
            game.save_under_valid = 0;
            game.player_x = static_cast<uint16_t>(x);
            game.player_y = static_cast<uint16_t>(y);
            game.sprite_x = x;
            game.sprite_y = y;
            draw_sprite();  // saves the floor under the first fade frame
        }
        game.grid[i] = cell == 'P' ? '.' : cell;
    }
}

static void draw_label(const HudField& field)
{
    draw_text(field.label_x, field.baseline, field.label, field.colour);
}

static void draw_field(const HudField& field, uint32_t value)
{
    draw_number_field(field.value_x, field.baseline, value, field.digits, field.colour);
}

// The fresh counter's digits, already in the shared buffer.
static void draw_buffered_field(const HudField& field)
{
    draw_text(field.value_x, field.baseline, game.number_buffer.data(), field.digits, field.colour);
}

static void draw_hud(uint16_t n)
{
    draw_label(hud_world);
    draw_field(hud_world, n);
    // The fresh move and push counters both show as "0000" from the shared buffer.
    static_assert(hud_moves.digits == hud_pushes.digits);
    write_number_field(0, hud_moves.digits);
    draw_label(hud_moves);
    draw_buffered_field(hud_moves);
    draw_label(hud_pushes);
    draw_buffered_field(hud_pushes);
    draw_label(hud_lives);
    draw_field(hud_lives, game.lives);
}

void start_world(uint16_t n)
{
    listener.screen_shown(GameScreen::world);
    clear_screen();
    game.total_moves += game.world_moves;
    game.total_pushes += game.world_pushes;
    game.exit_reached = 0;
    game.exit_style = static_cast<uint16_t>(400 + 16 * (std::rand() % exit_style_count));
    if (game.keep_music == 0 && game.music_on != 0) fade_out_music();
    // Past the last world there is no world to draw: the play loop shows the ending.
    if (n > world_count) return;

    game.save_under_valid = 0;
    game.sprite_image = sprite_frame(fade_frames);
    decode_and_draw(n);

    draw_hud(n);
    game.world_pushes = 0;
    game.world_moves = 0;

    if (game.keep_music == 0 && game.music_on != 0) play_music(world_music(n));
    update_screen();

    for (int k = 1; k < fade_frame_count; ++k) {
        platform.wait(tick_ms);
        game.sprite_image = sprite_frame(fade_frames + k);
        draw_sprite();
        update_rect(game.sprite_x, game.sprite_y, 16, 16);
    }
    platform.wait(tick_ms);
    game.sprite_image = standing_frame();
    draw_sprite();
    update_rect(game.sprite_x, game.sprite_y, 16, 16);

    game.keep_music = 1;
    game.idle_ticks = fade_frame_count - 1;  // the idle count goes on from the 13 fade-in frames
}
