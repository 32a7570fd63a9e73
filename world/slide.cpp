// Sliding boxes: once pushed onto floor they run on until something stops
// them or they drop into the first hole in their way.
#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "world/motion.h"
#include "world/rules.h"
#include "world/world_internal.h"

// Eight frames of the box moving one cell, the last one showing `last_image`.
static void animate_cell(const Motion& motion, int& box_x, int& box_y, int image, int last_image)
{
    const int cell_x = box_x;
    const int cell_y = box_y;
    for (int f = 0; f < 8; ++f) {
        box_x += 2 * motion.dx;
        box_y += 2 * motion.dy;
        wait_ms(18);
        draw_floor_strip(motion, f, cell_x, cell_y);
        blit_tile(f == 7 ? last_image : image, box_x, box_y);
        update_rect(box_x - 2, box_y - 2, motion.slide_w, motion.slide_h);
    }
}

static void slide(const Motion& motion)
{
    const char box = game.slide_kind == 1 ? 'I' : 'Y';
    const int image = game.slide_kind == 1 ? tile_slider_i : tile_slider_y;
    const int step = cell_step(motion.direction, game.grid_width);
    int box_x = game.player_x + 16 * motion.dx;
    int box_y = game.player_y + 16 * motion.dy;
    // Distances count from the player's cell before the push: the player now
    // stands at 1, the box at 2, so the run looks first at 3.
    for (int d = 3;; ++d) {
        const int in_front = game.player_cell + d * step;
        const int behind = in_front - step;
        switch (classify_slide(game.grid[in_front])) {
        case SlideStep::run_on:
            game.grid[behind] = '.';
            game.grid[in_front] = box;
            animate_cell(motion, box_x, box_y, image, image);
            break;
        case SlideStep::drop:
            game.grid[behind] = '.';
            game.grid[in_front] = '.';
            animate_cell(motion, box_x, box_y, image, tile_filled_slider);
            return;
        case SlideStep::stop: return;
        }
    }
}

void slide_left() { slide(motion_left); }
void slide_right() { slide(motion_right); }
void slide_up() { slide(motion_up); }
void slide_down() { slide(motion_down); }
