// Walking and pushing: every cell character as the next cell and the one
// beyond it, in all four directions, through the real move code.
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/palette.h"
#include "gfx/draw.h"
#include "harness/harness.h"
#include "harness/worlds.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "world/world.h"

namespace {

constexpr uint16_t directions[] = {direction_right, direction_left, direction_down, direction_up};

struct Offset {
    int dr, dc;
};
Offset offset_of(uint16_t direction)
{
    switch (direction) {
    case direction_right: return {0, 1};
    case direction_left: return {0, -1};
    case direction_down: return {1, 0};
    default: return {-1, 0};
    }
}

// A 7 x 7 room with the player in the middle and `next` and `beyond` placed
// one and two cells away in the direction.
std::vector<std::string> room(uint16_t direction, char next, char beyond)
{
    std::vector<std::string> rows{"@@@@@@@", "@.....@", "@.....@", "@..P..@", "@.....@", "@.....@", "@@@@@@@"};
    const Offset o = offset_of(direction);
    rows[3 + o.dr][3 + o.dc] = next;
    rows[3 + 2 * o.dr][3 + 2 * o.dc] = beyond;
    return rows;
}

enum class Expect { nothing, walk, exit, push, drop };

struct RuleCase {
    char next, beyond;
    Expect expect;
};

// Whether the 16 x 16 square at (x, y) shows tile `tile` exactly.
bool area_shows(int x, int y, int tile)
{
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (screen_pixel(x + c, y + r) != palette[tile_image(tile)[r * tile_sheet_width + c]]) return false;
    return true;
}

// Whether the cell at grid (row, col) shows tile `tile` exactly.
bool cell_shows(int row, int col, int tile)
{
    return area_shows(game.grid_left + 16 * col, 128 - 8 * game.grid_height + 16 * row, tile);
}

}  // namespace

using MoveTest = GameTest;

TEST_F(MoveTest, EveryCellAsNextAndBeyondInEveryDirection)
{
    std::vector<RuleCase> cases{
        {'.', '@', Expect::walk},    {'X', '@', Expect::exit},    {'@', '.', Expect::nothing},
        {'H', '.', Expect::nothing}, {' ', '.', Expect::nothing}, {'O', '.', Expect::nothing},
        {'L', '.', Expect::nothing}, {'E', '.', Expect::nothing}, {'Z', '.', Expect::nothing},
    };
    for (const char box : {'B', 'F', 'I', 'Y'}) {
        cases.push_back({box, '.', Expect::push});
        cases.push_back({box, 'H', Expect::drop});
        for (const char blocker : {'@', 'B', 'F', 'I', 'Y', 'X', ' ', 'O', 'L', 'E', 'C', 'Z'})
            cases.push_back({box, blocker, Expect::nothing});
    }
    for (const uint16_t direction : directions) {
        for (const RuleCase& c : cases) {
            const std::string world = world_string(room(direction, c.next, c.beyond));
            start_fixture_world(world);
            const std::vector<std::string> before = grid_rows();
            const Offset o = offset_of(direction);
            move_player(direction);

            std::vector<std::string> expected = before;
            int row = 3, col = 3;
            uint16_t moves = 0, pushes = 0;
            switch (c.expect) {
            case Expect::nothing: break;
            case Expect::walk:
            case Expect::exit: row += o.dr, col += o.dc, moves = 1; break;
            case Expect::push:
                expected[3 + o.dr][3 + o.dc] = '.';
                expected[3 + 2 * o.dr][3 + 2 * o.dc] = c.next;
                row += o.dr, col += o.dc, moves = 1, pushes = 1;
                break;
            case Expect::drop:
                expected[3 + o.dr][3 + o.dc] = '.';
                expected[3 + 2 * o.dr][3 + 2 * o.dc] = '.';
                row += o.dr, col += o.dc, moves = 1, pushes = 1;
                break;
            }
            const std::string what =
                std::string("next '") + c.next + "' beyond '" + c.beyond + "' direction " + std::to_string(direction);
            EXPECT_EQ(grid_rows(), expected) << what;
            EXPECT_EQ(game.player_row, row) << what;
            EXPECT_EQ(game.player_col, col) << what;
            EXPECT_EQ(game.world_moves, moves) << what;
            EXPECT_EQ(game.world_pushes, pushes) << what;
            EXPECT_EQ(game.exit_reached, c.expect == Expect::exit ? 1 : 0) << what;
            if (c.expect == Expect::nothing) {
                EXPECT_TRUE(wait_log().empty() && update_log().empty()) << what;
            }
            // The player's sprite still covers the box's old cell: moving it
            // away puts back what it saved there, which must be floor.
            game.sprite_x = 0;
            game.sprite_y = 0;
            draw_sprite();
            if (c.expect == Expect::drop) {
                const int filled = c.next == 'B' ? tile_filled_b : c.next == 'F' ? tile_filled_f : tile_filled_slider;
                EXPECT_TRUE(cell_shows(3 + 2 * o.dr, 3 + 2 * o.dc, filled)) << what;
                EXPECT_TRUE(cell_shows(3 + o.dr, 3 + o.dc, tile_floor)) << what;
            }
            if (c.expect == Expect::push) {
                EXPECT_TRUE(cell_shows(3 + o.dr, 3 + o.dc, tile_floor)) << what;
            }
        }
    }
}

TEST_F(MoveTest, VerticalOnlyCellIsEnteredFromAboveOrBelow)
{
    for (const uint16_t direction : directions) {
        const std::string world = world_string(room(direction, 'C', '.'));
        start_fixture_world(world);
        move_player(direction);
        const bool entered = direction == direction_up || direction == direction_down;
        EXPECT_EQ(game.world_moves, entered ? 1 : 0) << direction;
        EXPECT_EQ(game.player_row * 7 + game.player_col == 24, !entered) << direction;
    }
}

TEST_F(MoveTest, AWalkIsEightFramesOf18MsAndEndsOnTheNewCell)
{
    const std::string world = world_string(room(direction_right, '.', '.'));
    start_fixture_world(world);
    const int x = game.player_x;
    move_player(direction_right);
    EXPECT_EQ(wait_log(), std::vector<uint32_t>(8, 18));
    EXPECT_EQ(game.player_x, x + 16);
    EXPECT_EQ(game.idle_ticks, 8);
    ASSERT_EQ(update_log().size(), 9u);  // eight frames and the move counter
    EXPECT_EQ(update_log()[0], (UpdateRect{x - 2, game.player_y - 2, 22, 20}));
    EXPECT_EQ(update_log()[7], (UpdateRect{x + 12, game.player_y - 2, 22, 20}));
    EXPECT_EQ(game.sprite_x, x + 14);  // drawn 2 pixels short until the next still tick
}

TEST_F(MoveTest, APushIsEightFramesOf30MsWithTheBoxAndStripInItsRectangles)
{
    const std::string world = world_string(room(direction_up, 'F', '.'));
    start_fixture_world(world);
    const int y = game.player_y;
    move_player(direction_up);
    EXPECT_EQ(wait_log(), std::vector<uint32_t>(8, 30));
    ASSERT_EQ(update_log().size(), 10u);  // eight frames and both counters
    EXPECT_EQ(update_log()[0], (UpdateRect{game.player_x - 2, y - 18, 20, 36}));
    EXPECT_TRUE(cell_shows(1, 3, tile_box_f));
}

TEST_F(MoveTest, AnOrangeBoxPushedLeftIntoAHoleShowsFilledFromItsFifthFrame)
{
    // Only the frames' final picture is on the screen, so the frames are looked
    // at as they are pushed: the box's cell is sampled at each update.
    for (const char box : {'B', 'F'}) {
        const std::string world = world_string(room(direction_left, box, 'H'));
        start_fixture_world(world);
        std::vector<bool> filled_in_frame;
        const int filled = box == 'B' ? tile_filled_b : tile_filled_f;
        at_each_update([&] {
            // The box is drawn one cell left of the player's new position.
            filled_in_frame.push_back(area_shows(game.player_x - 16, game.player_y, filled));
        });
        move_player(direction_left);
        at_each_update(nullptr);  // the sampler must not outlive its vector
        ASSERT_GE(filled_in_frame.size(), 8u);
        const int first = box == 'B' ? 4 : 7;
        for (int f = 0; f < 8; ++f) EXPECT_EQ(filled_in_frame[f], f >= first) << box << " frame " << f;
    }
}
