// Sliding boxes: the run of a box pushed onto floor, as the move rule has
// already made it in the grid, animated cell by cell.
#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "world/motion.h"

// Eight frames of the box moving one cell, the last one showing `last_image`.
static void animate_cell(const Motion& motion, int& box_x, int& box_y, int image, int last_image)
{
    const int cell_x = box_x;
    const int cell_y = box_y;
    for (int f = 0; f < 8; ++f) {
        box_x += 2 * motion.dx;
        box_y += 2 * motion.dy;
        platform.wait(tick_ms);
        draw_floor_strip(motion, f, cell_x, cell_y);
        blit_tile(f == 7 ? last_image : image, box_x, box_y);
        update_rect(box_x - 2, box_y - 2, motion.slide_w, motion.slide_h);
    }
}

void animate_slide(const Motion& motion, int cells, bool drops)
{
    const int image = game.slide_kind == 1 ? tile_slider_i : tile_slider_y;
    // The push has left the box one cell in front of the player.
    int box_x = game.player_x + 16 * motion.dx;
    int box_y = game.player_y + 16 * motion.dy;
    for (int k = 1; k <= cells; ++k)
        animate_cell(motion, box_x, box_y, image, drops && k == cells ? tile_filled_slider : image);
}
