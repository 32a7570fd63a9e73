// Exits, retries, lives and the idle animation.
#include <algorithm>
#include <string>
#include <vector>

#include "assets/art.h"
#include "harness/harness.h"
#include "harness/worlds.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/flow.h"
#include "world/world.h"

using ExitRetryTest = GameTest;

// A corridor with the exit two steps to the right of the player.
static const std::string corridor = world_string({"@@@@@", "@P.X@", "@@@@@"});

TEST_F(ExitRetryTest, TheExitSequenceCheersGainsALifeAndStartsTheNextWorld)
{
    start_fixture_world(corridor);
    // exit_world moves on to world 2, so that slot needs a world; the same corridor serves.
    game.world_table[2] = corridor.c_str();
    game.world_moves = 4;
    move_player(direction_right);
    move_player(direction_right);
    ASSERT_EQ(game.exit_reached, 1);
    // Read before exit_world starts the next world. The totals begin at 0 and must gain exactly
    // this number.
    const uint32_t moves_in_world = game.world_moves;
    clear_logs();
    exit_world();

    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(game.world_number, 2);
    EXPECT_EQ(game.exit_reached, 0);
    EXPECT_EQ(game.total_moves, moves_in_world);
    // Cheer, exclamation, vanish, then the next world's fade-in.
    const std::vector<uint32_t>& waits = wait_log();
    // That makes 35 waits, and the 29 from index 6 on are all 18 ms long.
    ASSERT_EQ(waits.size(), 4u + 1 + 1 + 14 + 1 + 14);
    EXPECT_EQ(std::vector<uint32_t>(waits.begin(), waits.begin() + 4), (std::vector<uint32_t>{30, 60, 60, 30}));
    EXPECT_TRUE(waits[4] == 1200 || waits[4] == 1320 || waits[4] == 1440) << waits[4];
    EXPECT_EQ(waits[5], 180u);
    EXPECT_TRUE(std::all_of(waits.begin() + 6, waits.end(), [](uint32_t ms) { return ms == 18; }));
}

TEST_F(ExitRetryTest, EveryExclamationIsCentredOverThePlayerAndWhollyPushed)
{
    // Over many seeds the box widths of all lengths turn up: 6, 7 and 8 characters.
    std::vector<int> widths;
    for (unsigned seed = 1; seed < 40; ++seed) {
        harness_reset(seed);
        start_fixture_world(corridor);
        game.world_table[2] = corridor.c_str();
        // Read before exit_world, which goes on to start the next world.
        const int x = game.player_x;
        const int y = game.player_y;
        exit_world();
        const auto it = std::find_if(update_log().begin(), update_log().end(),
                                     [&](const UpdateRect& r) { return r.y == y - 8 && r.h == 8; });
        ASSERT_NE(it, update_log().end());
        // The widths are odd, so halving them lands on a true middle column: a box of 49 halves to
        // 24 and must start at x - 16, one of 65 at x - 24.
        EXPECT_EQ(it->x + it->w / 2, x + 8);  // centred on the sprite's middle column
        widths.push_back(it->w);
    }
    // A box is 8 pixels for each character plus 1, so 6 characters give 6 * 8 + 1 = 49. This fails
    // if the seeds no longer reach one of the lengths.
    for (const int width : {49, 57, 65}) EXPECT_NE(std::count(widths.begin(), widths.end(), width), 0) << width;
}

TEST_F(ExitRetryTest, ARetryCostsALifeSinksThePlayerAndStartsTheWorldAgain)
{
    start_fixture_world(corridor);
    move_player(direction_right);
    game.keep_music = 1;
    clear_logs();
    retry_world();
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.total_moves, 1u);  // the failed attempt counts in the totals
    EXPECT_EQ(game.player_col, 1);
    const std::vector<uint32_t> before_restart(wait_log().begin(), wait_log().begin() + 7);
    EXPECT_EQ(before_restart, (std::vector<uint32_t>{30, 120, 324, 324, 324, 324, 900}));
    // The first 7 waits belong to the retry itself; the 14 after them are the fade-in of the
    // restarted world, as many as after an exit.
    EXPECT_EQ(wait_log().size(), 7u + 14);
}

TEST_F(ExitRetryTest, ARetryWithTheLastLifeIsGameOverAtOnce)
{
    // 0 is tried as well as 1, since lives is unsigned and taking one from 0 would wrap to 65535.
    for (const uint16_t lives : {1, 0}) {
        start_fixture_world(corridor);
        game.lives = lives;
        clear_logs();
        retry_or_game_over();
        EXPECT_EQ(game.lives, 0);
        EXPECT_EQ(game.back_to_title, 1);                                      // game over ran
        EXPECT_EQ(std::count(wait_log().begin(), wait_log().end(), 324u), 0);  // no sinking
    }
}

TEST_F(ExitRetryTest, StandingStillShowsAPoseEvery124Ticks)
{
    start_fixture_world(corridor);
    std::vector<int> drawn_at;
    for (int tick = 1; tick <= 400; ++tick) {
        // A pose is recognised by the wait it logs: a tick that leaves the log's length unchanged
        // drew nothing.
        const std::size_t before = wait_log().size();
        idle_step();
        if (wait_log().size() > before) drawn_at.push_back(tick);
    }
    // 13 fade-in frames already counted: the first pose after 112 ticks, then every 124.
    EXPECT_EQ(drawn_at, (std::vector<int>{112, 236, 360}));
}

TEST_F(ExitRetryTest, TheFirstStillTickAfterAWalkSettlesTheSpriteOnTheCell)
{
    start_fixture_world(corridor);
    move_player(direction_right);
    end_move();
    EXPECT_EQ(game.sprite_x, game.player_x - 2);
    clear_logs();
    game.sprite_x = game.player_x;  // the play loop does this at every tick
    game.sprite_y = game.player_y;
    idle_step();
    EXPECT_EQ(wait_log(), (std::vector<uint32_t>{18}));
    // The 20 pixel square reaches 2 pixels beyond the 16 pixel cell on every side.
    EXPECT_EQ(update_log().back(), (UpdateRect{game.player_x - 2, game.player_y - 2, 20, 20}));
    EXPECT_EQ(game.sprite_image, standing_frame());
}

TEST_F(ExitRetryTest, ADirectionHeldAgainstAWallRedrawsOnlyFromTheSecondTick)
{
    const std::string world = world_string({"@@@@", "@P.@", "@@X@"});
    start_fixture_world(world);
    move_player(direction_left);  // a wall
    end_move();
    // The log is not cleared before this, so the check also relies on start_fixture_world leaving
    // no waits in it.
    EXPECT_TRUE(wait_log().empty());
    // The wall still blocks this second attempt, yet it logs one 18 ms redraw.
    move_player(direction_left);
    end_move();
    EXPECT_EQ(wait_log(), (std::vector<uint32_t>{18}));
}
