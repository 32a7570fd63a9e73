// Sliding boxes: the run after a push, over floor, into holes, and where it stops.
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/palette.h"
#include "harness/harness.h"
#include "harness/worlds.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "world/world.h"

using SlideTest = GameTest;

struct SlideCase {
    const char* corridor;  // one row; the player pushes the box next to 'P' to the right
    const char* after;     // the row's grid afterwards
    int cells_run;         // cells the box runs on after the push
};

// The corridor as the middle row of a walled world three rows high.
static std::string corridor_world(const std::string& row)
{
    return world_string({std::string(row.size(), '@'), row, std::string(row.size(), '@')});
}

TEST_F(SlideTest, ASlidingBoxRunsOnUntilStoppedOrFillsTheFirstHole)
{
    // clang-format off
    const SlideCase cases[] = {
        {"@PI....H@", "@.......@", 4},  // into the hole at the end; both cells become floor
        {"@PI...HH@", "@......H@", 3},     // only the first hole is filled
        {"@PI....@", "@.....I@", 3},        // to the wall
        {"@PY..B.@", "@...YB.@", 1},        // in front of a box, as the kind that slid
        {"@PI.F.@", "@..IF.@", 0},          // a box right after the push: no run at all
        {"@PI..X", "@...IX", 1},            // in front of an exit
        {"@PI.. @", "@...I @", 1},          // in front of a blank
        {"@PI..C@", "@...IC@", 1},
        {"@PI..O@", "@...IO@", 1},
        {"@PI..L@", "@...IL@", 1},
        {"@PI..E@", "@...IE@", 1},
        {"@PI.H@", "@....@", 1},       // the push leaves it right before a hole
    };
    // clang-format on
    for (const SlideCase& c : cases) {
        const std::string world = corridor_world(c.corridor);
        start_fixture_world(world);
        move_player(direction_right);
        EXPECT_EQ(grid_rows()[1], c.after) << c.corridor;
        EXPECT_EQ(game.world_moves, 1) << c.corridor;  // the run itself counts nothing
        EXPECT_EQ(game.world_pushes, 1) << c.corridor;
        std::vector<uint32_t> expected(8, 30);
        expected.insert(expected.end(), 8 * c.cells_run, 18);
        EXPECT_EQ(wait_log(), expected) << c.corridor;
    }
}

TEST_F(SlideTest, AFilledHoleIsFloorToASlidingBoxAndTheDropShowsTheFilledImage)
{
    // An orange box fills the corridor's first hole from above; then the
    // sliding box runs over it and into the far hole.
    const std::string world = world_string({
        "@@@@@@@@@@",
        "@P...@@@@@",
        "@.@@B@@@@@",
        "@.I.H...H@",
        "@@@@@@@@@@",
    });
    start_fixture_world(world);
    for (const uint16_t d : {direction_right, direction_right, direction_right, direction_down}) move_player(d);
    ASSERT_EQ(grid_rows()[3], "@.I.....H@");
    for (const uint16_t d :
         {direction_up, direction_left, direction_left, direction_left, direction_down, direction_down})
        move_player(d);
    clear_logs();
    move_player(direction_right);
    EXPECT_EQ(grid_rows()[3], "@........@");
    std::vector<uint32_t> expected(8, 30);
    expected.insert(expected.end(), 5 * 8, 18);
    EXPECT_EQ(wait_log(), expected);

    const int x = game.grid_left + 16 * 8;
    const int y = 128 - 8 * game.grid_height + 16 * 3;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            ASSERT_EQ(screen_pixel(x + c, y + r), palette[tile_image(tile_filled_slider)[r * tile_sheet_width + c]]);
}
