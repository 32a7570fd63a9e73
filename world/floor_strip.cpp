// The two-pixel strips of floor uncovered behind a moving box.
#include "assets/art.h"
#include "gfx/draw.h"
#include "world/motion.h"

void draw_floor_strip(const Motion& motion, int k, int cell_x, int cell_y)
{
    // Moving right or down uncovers the cell from its near edge, left or up from its far edge.
    const int first = motion.dx + motion.dy > 0 ? 2 * k : 14 - 2 * k;
    const uint8_t* floor = tile_image(tile_floor);
    if (motion.dx != 0) {
        blit_image(floor + first, static_cast<uint16_t>(cell_x + first), static_cast<uint16_t>(cell_y), 2, tile_size,
                   tile_sheet_width);
    } else {
        blit_image(floor + first * tile_sheet_width, static_cast<uint16_t>(cell_x),
                   static_cast<uint16_t>(cell_y + first), tile_size, 2, tile_sheet_width);
    }
}
