// Walking and pushing: one move of the player, decided by the move rule and
// then animated inside the tick.
#include <span>

#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "world/motion.h"
#include "world/rules.h"
#include "world/world.h"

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
        platform.wait(tick_ms);
        frame = next_frame(motion, frame);
        step_player_pixels(motion);
    }
    count_move();
    // The sprite stands 2 pixels short of the new cell until the next still tick.
    game.idle_ticks = 8;
}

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

// The push the move rule has already made in the grid, frame by frame; then
// the run of a sliding box pushed onto floor.
static void push(const Motion& motion, const MoveOutcome& outcome)
{
    const char box = outcome.box;
    const bool into_hole = outcome.kind == MoveKind::push_into_hole;
    step_player_cell(motion);

    const int box_cell_x = game.player_x + 16 * motion.dx;
    const int box_cell_y = game.player_y + 16 * motion.dy;
    // An orange box pushed left into a hole shows as filled from its fifth frame on.
    const int first_filled_frame = into_hole ? (box == 'B' && motion.direction == direction_left ? 4 : 7) : 8;
    int frame = motion.first_frame;
    for (int f = 0; f < 8; ++f) {
        game.sprite_x = game.player_x;
        game.sprite_y = game.player_y;
        game.sprite_image = sprite_frame(push_frames + frame);
        draw_sprite();
        frame = next_frame(motion, frame);
        step_player_pixels(motion);
        platform.wait(30);
        // Box and player move on together, one cell apart; the strip between
        // them is floor, so the next save-under takes floor, not box.
        blit_tile(f >= first_filled_frame ? filled_image(box) : moving_image(box), game.player_x + 16 * motion.dx,
                  game.player_y + 16 * motion.dy);
        draw_floor_strip(motion, f, box_cell_x, box_cell_y);
        update_rect(game.sprite_x + motion.push_x, game.sprite_y + motion.push_y, motion.push_w, motion.push_h);
    }
    count_move();
    count_push();
    game.idle_ticks = 8;

    if (is_sliding_box(box) && !into_hole) {
        game.slide_kind = box == 'I' ? 1 : 0;
        animate_slide(motion, outcome.slide_cells, outcome.slide_drops);
    }
}

void move_player(uint16_t direction)
{
    game.player_cell = static_cast<uint16_t>(game.player_row * game.grid_width + game.player_col);
    // The whole move is decided and written into the grid before its first
    // frame; the animation below only draws and waits.
    const std::span<char> grid(game.grid.data(), static_cast<std::size_t>(game.grid_width * game.grid_height));
    const MoveOutcome outcome = apply_move(grid, game.grid_width, game.player_cell, direction);
    const Motion& motion = motion_for(direction);
    switch (outcome.kind) {
    case MoveKind::walk: walk(motion); break;
    case MoveKind::exit:
        walk(motion);
        game.exit_reached = 1;
        break;
    case MoveKind::push_onto_floor:
    case MoveKind::push_into_hole: push(motion, outcome); break;
    case MoveKind::blocked: break;
    }
}
