// The ending: its rippling moat, the mascot's timing, the farewell text and
// the four ways out.
#include <algorithm>
#include <vector>

#include "assets/art.h"
#include "harness/harness.h"
#include "harness/test_platform.h"
#include "harness/worlds.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "world/world.h"

namespace {

std::vector<uint32_t> ripple_strip()
{
    std::vector<uint32_t> strip;
    for (int y = 148; y < 152; ++y)
        for (int x = 112; x < 160; ++x) strip.push_back(screen_pixel(x, y));
    return strip;
}

// Counts the ending's ticks: each pushes the rectangle of text, mascot and ripple.
int ending_ticks()
{
    return static_cast<int>(std::count(update_log().begin(), update_log().end(), UpdateRect{112, 104, 208, 50}));
}

}  // namespace

using EndingTest = GameTest;

TEST_F(EndingTest, TheRippleTurnsOnePixelLeftAndComesRoundEvery48Ticks)
{
    game.music_on = 0;
    game.lives = 40;
    push_key_down(key_space);  // ends the ending at its first tick
    start_ending();
    const std::vector<uint32_t> start = ripple_strip();
    scroll_ticker();
    const std::vector<uint32_t> once = ripple_strip();
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 47; ++x) EXPECT_EQ(once[row * 48 + x], start[row * 48 + x + 1]);
        EXPECT_EQ(once[row * 48 + 47], start[row * 48]);
    }
    for (int i = 1; i < 48; ++i) scroll_ticker();
    EXPECT_EQ(ripple_strip(), start);
}

TEST_F(EndingTest, TheMascotStandsForItsFirst88TicksAndTakesPose1AtThe89th)
{
    game.music_on = 0;
    std::vector<const uint8_t*> drawn;  // the frame shown in each tick
    at_each_update([&] {
        if (update_log().back() == UpdateRect{112, 104, 208, 50}) drawn.push_back(game.sprite_image);
        if (drawn.size() == 95) push_key_down(key_space);
    });
    start_ending();
    ASSERT_GE(drawn.size(), 95u);
    for (int tick = 1; tick <= 88; ++tick) EXPECT_EQ(drawn[tick - 1], standing_frame()) << tick;
    EXPECT_TRUE(drawn[88] == pose_frame(1) || drawn[88] == talk_frame(1));
}

TEST_F(EndingTest, TheTextRunsOutAfter13040TicksAndLeavesGameOverToTheMascotsPlace)
{
    game.music_on = 0;
    game.lives = 38;
    start_ending();
    // The fade-in, then 40 ticks to the first line and 250 for each of the other 52.
    EXPECT_EQ(ending_ticks(), 40 + 52 * 250 - 1);  // the last tick draws its line but pushes nothing
    EXPECT_EQ(game.story_line, 53);
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.player_x, 269);
    EXPECT_EQ(game.player_y, 118);
    EXPECT_EQ(game.quit_requested, 0);
}

struct WayOut {
    const char* what;
    uint32_t key;  // 0: the fire button
    bool window_close;
    uint16_t quit;
    uint16_t lives;
    int ticks;
};

TEST_F(EndingTest, SpaceFireEscapeAndTheWindowCloseEachEndItTheirOwnWay)
{
    const WayOut cases[] = {
        {"space", key_space, false, 0, 0, 4},  // at once: the fifth tick pushes nothing
        {"fire", 0, false, 0, 0, 4},
        {"escape", key_escape, false, 1, 0, 5},  // after the tick, which is pushed
        {"window", 0, true, 1, 37, 4},           // no game over follows
    };
    for (const WayOut& c : cases) {
        harness_reset();
        game.music_on = 0;
        game.lives = 37;
        at_each_update([&] {
            if (update_log().back() != UpdateRect{112, 104, 208, 50} || ending_ticks() != 4) return;
            if (c.window_close) {
                push_quit();
            } else if (c.key != 0) {
                push_key_down(c.key);
            } else {
                test_seam.joystick.buttons[0] = 1;
            }
        });
        start_ending();
        EXPECT_EQ(game.quit_requested, c.quit) << c.what;
        EXPECT_EQ(game.lives, c.lives) << c.what;
        EXPECT_EQ(ending_ticks(), c.ticks) << c.what;
        if (c.lives == 0) {
            EXPECT_EQ(game.player_x, 269) << c.what;
        }
    }
}

TEST_F(EndingTest, TheMusicKeyStopsTheEndingTuneAndStartsItAgain)
{
    game.music_on = 1;
    key_down_at(400, key_m);
    key_down_at(600, key_m);
    key_down_at(800, key_space);
    std::vector<uint16_t> music_on;
    at_ms(500, [&] { music_on.push_back(game.music_on); });
    at_ms(700, [&] { music_on.push_back(game.music_on); });
    start_ending();
    EXPECT_EQ(music_on, (std::vector<uint16_t>{0, 1}));
}
