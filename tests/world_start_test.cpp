// Starting a world: the table, decoding, drawing, the HUD, counters and the fade-in.
#include <algorithm>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/palette.h"
#include "assets/worlds.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "harness/harness.h"
#include "harness/trace.h"
#include "harness/worlds.h"
#include "shell/base/game_state.h"
#include "world/world.h"

using WorldStartTest = GameTest;

// Whether the square at (x, y) shows tile `tile` exactly.
static bool area_shows(int x, int y, int tile)
{
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (screen_pixel(x + c, y + r) != palette[tile_image(tile)[r * tile_sheet_width + c]]) return false;
    return true;
}

// Whether the text drawn on the screen at (x, y) reads `text` in `colour`:
// the area is compared with the same text drawn on a cleared copy.
static bool shows_text(int x, int y, const std::string& text, uint8_t colour)
{
    const int bottom = std::min(y + 1, 255);  // the bottom line's descender row lies below the screen
    std::vector<uint32_t> shown;
    for (int r = y - 6; r <= bottom; ++r)
        for (int c = x; c < x + 8 * static_cast<int>(text.size()); ++c) shown.push_back(screen_pixel(c, r));
    fill_box(x, y - 6, x + 8 * static_cast<int>(text.size()) - 1, bottom, 0);
    draw_text(x, y, text.c_str(), static_cast<int32_t>(text.size()), colour);
    std::vector<uint32_t> expected;
    for (int r = y - 6; r <= bottom; ++r)
        for (int c = x; c < x + 8 * static_cast<int>(text.size()); ++c) expected.push_back(screen_pixel(c, r));
    return shown == expected;
}

TEST_F(WorldStartTest, TheTableRunsFromWorld1AtTheEndToWorld34AtTheStart)
{
    EXPECT_EQ(game.world_table[1], world_strings[33]);
    EXPECT_EQ(game.world_table[34], world_strings[0]);
    EXPECT_STREQ(game.world_table[1], "&& @@@@@ @...@@@.@.@@.B.B@@P@..@@@@X@@");
    EXPECT_STREQ(game.world_table[2], "%%@@X@@@...@@FFF@@.P.@@@@@@");
    EXPECT_STREQ(game.world_table[3], "'&@@@@@@@@..B.F@@PF.B.@@..B.FX@.F.B.@@@@@@@@");
    EXPECT_STREQ(game.world_table[4], "(%@@@@@@@@@B.F...@X.B.F.P@@..B.F.@@@@@@@@@");
}

TEST_F(WorldStartTest, World1IsDecodedCentredWithThePlayerOnItsStartCell)
{
    game.music_on = 0;
    game.lives = 3;
    start_world(1);
    EXPECT_EQ(game.grid_width, 6);
    EXPECT_EQ(game.grid_height, 6);
    EXPECT_EQ(game.grid_left, 112);
    EXPECT_EQ(game.player_row, 4);
    EXPECT_EQ(game.player_col, 1);
    EXPECT_EQ(game.grid[25], '.');
    EXPECT_EQ(game.player_x, 128);
    EXPECT_EQ(game.player_y, 144);
    EXPECT_TRUE(area_shows(112 + 32, 80 + 48, tile_box_b));  // row 3, column 2
    EXPECT_TRUE(area_shows(112 + 16, 80, tile_wall + 1));    // world 1: wall style 1
    EXPECT_TRUE(area_shows(112 + 48, 80 + 80, game.exit_style / 16));
    EXPECT_EQ(screen_pixel(112 + 4, 80 + 4), 0u);  // a blank cell shows the cleared screen

    // The fade-in: 13 frames and the standing frame, each one wait of 18 ms.
    EXPECT_EQ(wait_log(), std::vector<uint32_t>(14, 18));
    EXPECT_EQ(game.sprite_image, standing_frame());
    EXPECT_EQ(game.idle_ticks, 13);
    EXPECT_EQ(game.keep_music, 1);
    EXPECT_EQ(update_log().front(), (UpdateRect{0, 0, 320, 256}));
    EXPECT_EQ(update_log().back(), (UpdateRect{128, 144, 16, 16}));

    EXPECT_TRUE(shows_text(115, 6, "World ", 13));
    EXPECT_TRUE(shows_text(163, 6, "001", 13));
    EXPECT_TRUE(shows_text(29, 255, "Moves", 11));
    EXPECT_TRUE(shows_text(77, 255, "0000", 11));
    EXPECT_TRUE(shows_text(125, 255, "Pushes", 9));
    EXPECT_TRUE(shows_text(181, 255, "0000", 9));
    EXPECT_TRUE(shows_text(229, 255, "Lives", 21));
    EXPECT_TRUE(shows_text(277, 255, "003", 21));
}

TEST_F(WorldStartTest, TheCountersGoIntoTheTotalsAndStartAgainFromZero)
{
    game.music_on = 0;
    game.world_moves = 12;
    game.world_pushes = 5;
    game.total_moves = 100;
    game.total_pushes = 50;
    game.lives = 17;
    start_world(7);
    EXPECT_EQ(game.total_moves, 112u);
    EXPECT_EQ(game.total_pushes, 55u);
    EXPECT_EQ(game.world_moves, 0);
    EXPECT_EQ(game.world_pushes, 0);
    EXPECT_TRUE(shows_text(163, 6, "007", 13));
    EXPECT_TRUE(shows_text(77, 255, "0000", 11));  // not the world number's digits
    EXPECT_TRUE(shows_text(277, 255, "017", 21));
}

TEST_F(WorldStartTest, WallStyleIsTheWorldNumberModulo10)
{
    game.music_on = 0;
    // A fixture world stands in as world 10 and 11 so the wall's place is known.
    const std::string world = world_string({"@@@", "@P@", "@X@"});
    for (const uint16_t n : {10, 11, 20, 34}) {
        game.world_table[n] = world.c_str();
        start_world(n);
        EXPECT_TRUE(area_shows(160 - 24, 128 - 24, tile_wall + n % 10)) << n;
    }
}

TEST_F(WorldStartTest, TheLargestWorldFillsTheScreenBetweenTheHudLines)
{
    game.music_on = 0;
    std::vector<std::string> rows(15, "@" + std::string(18, '.') + "@");
    rows.front() = rows.back() = std::string(20, '@');
    rows[1][1] = 'P';
    rows[0][5] = 'X';
    const std::string world = world_string(rows);
    ASSERT_EQ(world.substr(0, 2), "4/");
    game.world_table[30] = world.c_str();
    start_world(30);
    EXPECT_EQ(game.grid_left, 0);
    EXPECT_TRUE(area_shows(0, 8, tile_wall));
    EXPECT_TRUE(area_shows(304, 232, tile_wall));  // the last row ends at y 247

    // A smaller world afterwards leaves the larger one's cells behind its own.
    const std::string small = world_string({"@X@", "@P@", "@@@"});
    game.world_table[1] = small.c_str();
    start_world(1);
    EXPECT_EQ(std::string(game.grid.data(), 9), "@X@@.@@@@");
    EXPECT_EQ(std::string(game.grid.data() + 20, 4),
              "@.."
              ".");  // row 1 of the large world, untouched
}

TEST_F(WorldStartTest, TheExitStyleIsDrawnAnewAtEveryStart)
{
    game.music_on = 0;
    std::vector<uint16_t> styles;
    for (int i = 0; i < 30; ++i) {
        start_world(2);
        ASSERT_TRUE(game.exit_style == 400 || game.exit_style == 416 || game.exit_style == 432);
        styles.push_back(game.exit_style);
    }
    EXPECT_NE(std::count(styles.begin(), styles.end(), styles[0]), 30);
}

TEST_F(WorldStartTest, EveryCellCharacterIsDrawnAsItsTileAndTheHudAsItsTexts)
{
    // Every cell character of the world format, and one it does not know.
    const std::vector<std::string> rows{"@.PBF", "IYHXC", "OLE Z"};
    struct CellImage {
        char cell;
        const char* image;  // nullptr: the cleared screen shows
    };
    const CellImage images[] = {
        {'@', "tile_wall+2"},  // world 12: wall style 2
        {'.', "tile_floor"},    {'P', "tile_floor"},    {'B', "tile_box_b"},    {'F', "tile_box_f"},
        {'I', "tile_slider_i"}, {'Y', "tile_slider_y"}, {'H', "tile_hole"},     {'X', "the exit style's tile"},
        {'C', nullptr},         {'O', "tile_filled_b"}, {'L', "tile_filled_f"}, {'E', "tile_filled_slider"},
        {' ', nullptr},         {'Z', nullptr},
    };
    const std::string world = world_string(rows);
    game.world_table[12] = world.c_str();
    game.music_on = 0;
    game.lives = 7;
    start_trace();
    start_world(12);
    stop_trace();
    ASSERT_TRUE(game.exit_style == 400 || game.exit_style == 416 || game.exit_style == 432);
    const std::string exit_tile = "tile_exit+" + std::to_string((game.exit_style - 400) / 16);

    // The cells, row by row, from the world's top left at (120, 104).
    std::vector<std::string> expected{"clear"};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            const char cell = rows[r][c];
            const std::string at = " at " + std::to_string(120 + 16 * c) + "," + std::to_string(104 + 16 * r);
            for (const CellImage& image : images) {
                if (image.cell != cell || image.image == nullptr) continue;
                expected.push_back("blit " + (cell == 'X' ? exit_tile : std::string(image.image)) + at);
            }
            if (cell == 'P') expected.push_back("sprite fade_frames+0" + at);
        }
    }
    // The HUD, in its order.
    for (const char* text :
         {"\"World \" at 115,6 colour 13", "\"012\" at 163,6 colour 13", "\"Moves\" at 29,255 colour 11",
          "\"0000\" at 77,255 colour 11", "\"Pushes\" at 125,255 colour 9", "\"0000\" at 181,255 colour 9",
          "\"Lives\" at 229,255 colour 21", "\"007\" at 277,255 colour 21"})
        expected.push_back(std::string("text ") + text);
    expected.push_back("push 0,0 320x256");

    const std::vector<std::string> drawn(
        trace().begin(), trace().begin() + static_cast<std::ptrdiff_t>(std::min(trace().size(), expected.size())));
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(grid_rows(), (std::vector<std::string>{"@..BF", "IYHXC", "OLE Z"}));  // the start is floor
}
