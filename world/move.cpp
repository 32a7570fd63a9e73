// Walking and pushing: one move of the player, animated inside the tick.
#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/number_field.h"
#include "gfx/screen.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "world/motion.h"
#include "world/rules.h"
#include "world/world_internal.h"

// The three frames of a direction come round in turn: first, first + 1, first + 2, first, ...
static int next_frame(const Motion& motion, int frame)
{
    return frame == motion.first_frame + 2 ? motion.first_frame : frame + 1;
}

// Moves the player's cell one step; the pixel position follows frame by frame.
static void step_player_cell(const Motion& motion)
{
    game.player_col = static_cast<uint16_t>(game.player_col + motion.dx);
    game.player_row = static_cast<uint16_t>(game.player_row + motion.dy);
}

static void step_player_pixels(const Motion& motion)
{
    game.player_x = static_cast<uint16_t>(game.player_x + 2 * motion.dx);
    game.player_y = static_cast<uint16_t>(game.player_y + 2 * motion.dy);
}

static void walk(const Motion& motion)
{
    step_player_cell(motion);
    int frame = motion.first_frame;
    for (int f = 0; f < 8; ++f) {
        game.sprite_x = game.player_x;
        game.sprite_y = game.player_y;
        game.sprite_image = sprite_frame(walk_frames + frame);
        draw_sprite();
        update_rect(game.sprite_x - 2, game.sprite_y - 2, motion.walk_w, motion.walk_h);
        wait_ms(18);
        frame = next_frame(motion, frame);
        step_player_pixels(motion);
    }
    count_move();
    // The sprite stands 2 pixels short of the new cell until the next still tick.
    game.idle_ticks = 8;
}

void walk_left() { walk(motion_left); }
void walk_right() { walk(motion_right); }
void walk_up() { walk(motion_up); }
void walk_down() { walk(motion_down); }

static int moving_image(char box)
{
    switch (box) {
    case 'B': return tile_box_b;
    case 'F': return tile_box_f;
    case 'I': return tile_slider_i;
    default: return tile_slider_y;
    }
}

static int filled_image(char box)
{
    switch (box) {
    case 'B': return tile_filled_b;
    case 'F': return tile_filled_f;
    default: return tile_filled_slider;
    }
}

void push_box(uint16_t direction, char box, bool into_hole)
{
    const Motion& motion = motion_for(direction);
    const int step = cell_step(direction, game.grid_width);
    const int next = game.player_cell + step;
    game.grid[next] = '.';
    game.grid[next + step] = into_hole ? '.' : box;
    step_player_cell(motion);

    const int box_cell_x = game.player_x + 16 * motion.dx;
    const int box_cell_y = game.player_y + 16 * motion.dy;
    // An orange box pushed left into a hole shows as filled from its fifth frame on.
    const int first_filled_frame = into_hole ? (box == 'B' && direction == direction_left ? 4 : 7) : 8;
    int frame = motion.first_frame;
    for (int f = 0; f < 8; ++f) {
        game.sprite_x = game.player_x;
        game.sprite_y = game.player_y;
        game.sprite_image = sprite_frame(push_frames + frame);
        draw_sprite();
        frame = next_frame(motion, frame);
        step_player_pixels(motion);
        wait_ms(30);
        // Box and player move on together, one cell apart; the strip between
        // them is floor, so the next save-under takes floor, not box.
        blit_tile(f >= first_filled_frame ? filled_image(box) : moving_image(box),
                  game.player_x + 16 * motion.dx, game.player_y + 16 * motion.dy);
        draw_floor_strip(motion, f, box_cell_x, box_cell_y);
        update_rect(game.sprite_x + motion.push_x, game.sprite_y + motion.push_y, motion.push_w, motion.push_h);
    }
    count_move();
    count_push();
    game.idle_ticks = 8;

    if (is_sliding_box(box) && !into_hole) {
        game.slide_kind = box == 'I' ? 1 : 0;
        switch (direction) {
        case direction_left: slide_left(); break;
        case direction_right: slide_right(); break;
        case direction_up: slide_up(); break;
        default: slide_down(); break;
        }
    }
}

static void walk_towards(uint16_t direction)
{
    switch (direction) {
    case direction_left: walk_left(); break;
    case direction_right: walk_right(); break;
    case direction_up: walk_up(); break;
    default: walk_down(); break;
    }
}

void move_player(uint16_t direction)
{
    game.player_cell = static_cast<uint16_t>(game.player_row * game.grid_width + game.player_col);
    const int step = cell_step(direction, game.grid_width);
    const char next = game.grid[game.player_cell + step];
    // The cell beyond matters only behind a box; the world's walls keep it inside the grid.
    const char beyond = is_box(next) ? game.grid[game.player_cell + 2 * step] : '@';
    switch (classify_move(next, beyond, direction)) {
    case MoveKind::walk: walk_towards(direction); break;
    case MoveKind::exit:
        walk_towards(direction);
        game.exit_reached = 1;
        break;
    case MoveKind::push_onto_floor: push_box(direction, next, false); break;
    case MoveKind::push_into_hole: push_box(direction, next, true); break;
    case MoveKind::blocked: break;
    }
}
