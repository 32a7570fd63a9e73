// The Hall of Fame: the ranking rule, the qualifying test, the insertion of
// a result and the painting of the table.
#include <string_view>

#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "screens/hall_of_fame_row.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"

// Whether a result ranks above `entry`: a further world, or the same world
// with a lower score (3 x pushes + moves, in 32-bit arithmetic). A tie keeps
// the entry already in the table above.
static bool ranks_above(uint16_t world, uint32_t pushes, uint32_t moves, const HallOfFameEntry& entry)
{
    if (world != entry.world) return world > entry.world;
    return 3 * pushes + moves < 3 * entry.pushes + entry.moves;
}

bool hall_of_fame_qualifies()
{
    return ranks_above(game.world_number, game.total_pushes, game.total_moves, game.hall_of_fame[9]);
}

void hall_of_fame_insert()
{
    const uint16_t world = game.world_number;
    const uint32_t pushes = game.total_pushes;
    const uint32_t moves = game.total_moves;
    auto& table = game.hall_of_fame;

    // The last place takes the result; its holder drops out.
    table[9].world = world;
    table[9].pushes = pushes;
    table[9].moves = moves;
    copy_hall_of_fame_name(table[9].name, table[0].name);

    // Every place from 8 up is looked at, without stopping early: on a table
    // in rank order the result climbs past each entry it ranks above.
    for (int i = 8; i >= 1; --i) {
        if (!ranks_above(world, pushes, moves, table[i])) continue;
        copy_hall_of_fame_name(table[i + 1].name, table[i].name);
        copy_hall_of_fame_name(table[i].name, table[0].name);
        table[i + 1].world = table[i].world;
        table[i].world = world;
        table[i + 1].pushes = table[i].pushes;
        table[i + 1].moves = table[i].moves;
        table[i].pushes = pushes;
        table[i].moves = moves;
    }
}

// The brick frame around x 10..313, y 21..244 and the floor inside it.
static void draw_frame()
{
    const int wall = tile_wall + 1;
    for (int x = 10; x <= 298; x += 16) {
        blit_tile(wall, x, 21);
        blit_tile(wall, x, 229);
    }
    for (int y = 37; y <= 213; y += 16) {
        blit_tile(wall, 10, y);
        blit_tile(wall, 298, y);
        for (int x = 26; x <= 282; x += 16) blit_tile(tile_floor, x, y);
    }
}

struct Heading {
    std::string_view text;
    int box_left, box_right;
    uint8_t colour;
};

static constexpr Heading headings[] = {
    {"Name", 73, 105, 20},
    {"World", 127, 167, 6},
    {"Pushes", 174, 222, 25},
    {"Moves", 239, 279, 9},
};

void draw_hall_of_fame(uint16_t with_frame)
{
    if (with_frame != 0) draw_frame();

    // The title twice, the second pass one pixel to the right: a shadowed heading.
    fill_box(125, 38, 223, 46, 0);
    draw_text(126, 45, "Hall Of Fame", 13);
    draw_text(127, 45, "Hall Of Fame", 23);

    for (const Heading& heading : headings) {
        fill_box(heading.box_left, 56, heading.box_right, 63, 0);
        draw_text(heading.box_left + 1, 62, heading.text, heading.colour);
    }

    // Each row clears its own box first, so the rows can be repainted in place.
    for (int i = 1; i <= 9; ++i) {
        const HallOfFameRow row = hall_of_fame_row(i, game.hall_of_fame[i]);
        fill_box(32, 18 * i + 56, 287, 18 * i + 63, 0);
        draw_text(32, 62 + 18 * i, row.data(), hall_of_fame_row_cells, static_cast<uint8_t>(row_colours[i] & 0xFF));
    }
}
