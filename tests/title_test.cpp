// The title screen's attract loop: the story's timing, the Hall of Fame
// interlude, the mascot's poses and the ways out.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/art.h"
#include "harness/harness.h"
#include "harness/test_platform.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"

namespace {

// Notes the tick at which each story line was drawn: (tick, line). A line
// drawn in a tick shows as a change of story_line at the next tick's wait;
// the line drawn is the one before the next, counted round the 85 lines.
struct StoryWatch {
    int ticks = 0;
    std::vector<std::pair<int, int>> lines;
    uint16_t last_line = 0;
    std::size_t quit_after = 0;  // push a quit once this many lines were seen
};

StoryWatch watch;

void watch_story(std::size_t quit_after)
{
    watch = StoryWatch{};
    watch.quit_after = quit_after;
    at_each_wait([] {
        if (wait_log().back() != 18) return;  // fades and the interlude's pause are not ticks
        if (game.story_line != watch.last_line) {
            watch.lines.emplace_back(watch.ticks, (game.story_line + 84) % 85);
            watch.last_line = game.story_line;
            if (watch.lines.size() == watch.quit_after) push_quit();
        }
        ++watch.ticks;
    });
}

}  // namespace

using TitleTest = GameTest;

TEST_F(TitleTest, DrawingTheTitleSetsUpANewGameAndTheScroller)
{
    draw_title_screen();
    EXPECT_EQ(game.world_number, 1);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.scroll_y, 118);
    EXPECT_EQ(game.scroll_ticks, 181);
    EXPECT_EQ(game.story_line, 0);
    EXPECT_EQ(game.sprite_x, 160);
    EXPECT_EQ(game.sprite_y, 128);
    EXPECT_EQ(game.sprite_image, standing_frame());
    EXPECT_EQ(update_log().back(), (UpdateRect{0, 0, 320, 256}));
}

TEST_F(TitleTest, LeftAloneTheStoryRunsItsWholeCycleWithTheInterlude)
{
    game.music_on = 0;
    watch_story(86);
    title_loop();
    ASSERT_EQ(watch.lines.size(), 86u);
    // The first line 69 ticks after the title is drawn, then one every 250.
    EXPECT_EQ(watch.lines[0], (std::pair<int, int>{69, 0}));
    for (int i = 1; i <= 69; ++i) {
        EXPECT_EQ(watch.lines[i].second, i);
        EXPECT_EQ(watch.lines[i].first - watch.lines[i - 1].first, 250) << i;
    }
    // After line 69 the Hall of Fame shows and line 70 follows 34 ticks later.
    EXPECT_EQ(watch.lines[70].first - watch.lines[69].first, 34);
    for (int i = 71; i <= 84; ++i) EXPECT_EQ(watch.lines[i].first - watch.lines[i - 1].first, 250) << i;
    // Line 84's turn redraws the title screen; line 0 comes 69 ticks later.
    EXPECT_EQ(watch.lines[85], (std::pair<int, int>{watch.lines[84].first + 69, 0}));
    EXPECT_EQ(game.scroll_y, 118);
}

TEST_F(TitleTest, HShowsTheHallOfFameLineAtOnceAndTheInterlude250TicksLater)
{
    game.music_on = 0;
    watch_story(3);
    key_down_at(18 * 5, key_h);
    title_loop();
    ASSERT_EQ(watch.lines.size(), 3u);
    EXPECT_EQ(watch.lines[0], (std::pair<int, int>{5, 68}));
    EXPECT_EQ(watch.lines[1], (std::pair<int, int>{255, 69}));
    EXPECT_EQ(watch.lines[2], (std::pair<int, int>{255 + 34, 70}));
    EXPECT_EQ(game.scroll_y, 125);
}

TEST_F(TitleTest, ReturnAdvancesOneLinePerPress)
{
    game.music_on = 0;
    watch_story(3);
    for (const int tick : {3, 6, 10}) {
        key_down_at(18 * tick, key_return);
        key_up_at(18 * (tick + 1), key_return);
    }
    title_loop();
    EXPECT_EQ(watch.lines, (std::vector<std::pair<int, int>>{{3, 0}, {6, 1}, {10, 2}}));
}

TEST_F(TitleTest, TheMascotsClockShowsItsPosesAndJumpsAt500)
{
    game.music_on = 0;
    std::vector<uint16_t> pose_at_clock(700, 0xEEEE);
    at_each_wait([&] {
        if (game.mascot_clock < pose_at_clock.size()) pose_at_clock[game.mascot_clock] = game.mascot_pose;
    });
    quit_at(18 * 502);
    std::srand(5);
    title_loop();
    // The pose a tick ends with, by the clock value it ends with.
    // clang-format off
    for (const auto& [first, last, pose] : std::vector<std::tuple<int, int, uint16_t>>{
             {2, 100, 0}, {101, 130, 1}, {131, 160, 0}, {161, 190, 2}, {191, 211, 0},
             {212, 228, 3}, {229, 242, 0}, {243, 285, 4}, {286, 320, 0}, {321, 390, 4},
             {391, 440, 0}, {441, 500, 3}}) {
        for (int v = first; v <= last; ++v) EXPECT_EQ(pose_at_clock[v], pose) << "clock " << v;
    }
    // clang-format on
}

TEST_F(TitleTest, AfterTheJumpTo100ThePoseStays3Until130)
{
    game.music_on = 0;
    // Find a seed whose first jump goes to 100, then watch the poses after it.
    unsigned seed = 1;
    for (;; ++seed) {
        std::srand(seed);
        if (std::rand() % 6 == 0) break;
    }
    std::vector<std::pair<uint16_t, uint16_t>> after_jump;  // (clock, pose)
    bool jumped = false;
    at_each_wait([&] {
        if (game.mascot_clock == 101 && !jumped && game.mascot_pose == 3) jumped = true;
        if (jumped && after_jump.size() < 40) after_jump.emplace_back(game.mascot_clock, game.mascot_pose);
        if (after_jump.size() == 40) push_quit();
    });
    std::srand(seed);
    title_loop();
    ASSERT_EQ(after_jump.size(), 40u);
    for (const auto& [clock, pose] : after_jump) EXPECT_EQ(pose, clock <= 130 ? 3 : 0) << clock;
}

struct ExitCase {
    uint32_t key;
    bool joystick;
    uint16_t quit;
    bool faded;
};

TEST_F(TitleTest, SpaceFireAndLoadFadeTheMascotOutWhileQuitKeysLeaveAtOnce)
{
    const ExitCase cases[] = {
        {key_space, false, 0, true},   {0, true, 0, true},       {key_l, false, 0, true},
        {key_escape, false, 1, false}, {key_q, false, 1, false},
    };
    for (const ExitCase& c : cases) {
        harness_reset();
        game.music_on = 0;
        if (c.joystick) {
            at_ms(18 * 10, [] { test_seam.joystick.buttons[0] = 1; });
        } else {
            key_down_at(18 * 10, c.key);
        }
        game.total_moves = 99;
        title_loop();
        EXPECT_EQ(game.quit_requested, c.quit) << c.key;
        EXPECT_EQ(std::count(wait_log().begin(), wait_log().end(), 50u), c.faded ? 14 : 0) << c.key;
        EXPECT_EQ(game.total_moves, 0u);
        EXPECT_EQ(game.world_number, 1);
        EXPECT_EQ(game.lives, 3);
        // The keys that end the loop to play stay in the record; space is consumed.
        if (c.key == key_l || c.key == key_escape || c.key == key_q) {
            EXPECT_EQ(game.event.sym, c.key);
        } else if (c.key == key_space) {
            EXPECT_EQ(game.event.sym, key_consumed);
        }
    }
}

TEST_F(TitleTest, TheWindowCloseDuringTheHallOfFameQuitsWithoutAFade)
{
    game.music_on = 0;
    key_down_at(18 * 2, key_h);
    quit_at(18 * 300);  // after the interlude
    title_loop();
    EXPECT_EQ(game.quit_requested, 1);
    EXPECT_EQ(game.scroll_y, 125);
    EXPECT_EQ(std::count(wait_log().begin(), wait_log().end(), 50u), 14 + 13);  // the interlude's fades only
}

TEST_F(TitleTest, TheLoadKeyTakesASavedWorldOf2To34AndOtherwiseStartsAFreshGame)
{
    struct Case {
        int saved;  // -1: no file
        uint16_t world;
        uint16_t loaded;
    };
    const Case cases[] = {{7, 7, 1}, {2, 2, 1}, {34, 34, 1}, {1, 1, 0}, {0, 1, 0}, {35, 1, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        harness_reset();
        game.music_on = 0;
        if (c.saved >= 0) {
            std::vector<uint8_t> file(246, 0);
            file[4] = static_cast<uint8_t>(c.saved);
            write_file("Pellmora2.sav", file);
        }
        key_down_at(18 * 3, key_l);
        title_loop();
        EXPECT_EQ(game.world_number, c.world) << c.saved;
        EXPECT_EQ(game.loaded_game, c.loaded) << c.saved;
        EXPECT_EQ(game.lives, 3);
        EXPECT_EQ(game.keep_music, 0);
    }
}
