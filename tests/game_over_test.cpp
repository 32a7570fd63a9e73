// Game over: the label over the world, the tune, the loaded game's wait and
// the summary's totals and final wait.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/palette.h"
#include "harness/harness.h"
#include "harness/test_platform.h"
#include "harness/worlds.h"
#include "screen_checks.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"

using GameOverTest = GameTest;

namespace {

const std::string corridor = world_string({"@@@@@", "@P.X@", "@@@@@"});

// Game over returns straight after the label and the tune.
void stop_after_label()
{
    // A loaded game skips the summary, and the quit request ends its wait before the first tick,
    // so the logged waits stop at the 90.
    game.loaded_game = 1;
    game.quit_requested = 1;
}

// A tick of a polling wait is logged as 18, so ticks(2 * 3801) stands for 7602 entries in a row.
std::vector<uint32_t> ticks(std::size_t count)
{
    return std::vector<uint32_t>(count, 18);
}

std::vector<uint32_t> joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(GameOverTest, ThePlayerSinksUnderTheLabelAndTheLivesFieldShowsNothingLeft)
{
    start_fixture_world(corridor);
    // Colour 7 makes the clearing visible: the blanked field turns to 0, while columns 270 to 276
    // and rows 240 to 247 must keep the 7.
    fill_box(270, 240, 319, 255, 7);  // around the lives field
    const int x = game.player_x;
    const int y = game.player_y;
    stop_after_label();
    game_over();

    EXPECT_EQ(game.sprite_image, sprite_frame(sink_frames + 3));
    EXPECT_EQ(game.sprite_x, x);
    // An ASSERT, since the next lines index the log. The first update covers the 16 by 16 player
    // with a margin, x - 2 to x + 19 and y - 2 to y + 17; the second covers the whole screen.
    ASSERT_EQ(update_log().size(), 2u);
    EXPECT_EQ(update_log()[0], (UpdateRect{x - 2, y - 2, 22, 20}));
    EXPECT_EQ(update_log()[1], (UpdateRect{0, 0, 320, 256}));
    EXPECT_EQ(wait_log(), (std::vector<uint32_t>{18, 90}));
    EXPECT_TRUE(area_shows(x - 32, y - 8, x + 48, y, [&] {
        fill_box(x - 32, y - 8, x + 48, y, 5);
        draw_text(x - 32, y - 2, "GAME OVER!", 10, 4);
    }));
    // The field is cleared from x 277 to the right edge, rows 248 to 255.
    EXPECT_TRUE(area_shows(270, 240, 319, 255, [] {
        fill_box(270, 240, 319, 255, 7);
        fill_box(277, 248, 319, 255, 0);
        draw_text(277, 255, "000", 3, 21);
    }));
    EXPECT_EQ(game.back_to_title, 0);
}

TEST_F(GameOverTest, EveryGameOverPicksOneOfItsTwoTunesAtRandom)
{
    std::vector<int> slots;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        for (const uint16_t music : {1, 0}) {
            harness_reset(seed);
            game.music_on = music;
            game.player_x = 100;
            game.player_y = 100;
            stop_after_label();
            game_over();
            // Seeding again and drawing once repeats the game's own pick. This holds as long as
            // the tune is the first std::rand call after harness_reset, so a random draw added
            // before it in game_over breaks the test.
            std::srand(seed);
            EXPECT_EQ(game.game_over_music, 16 + std::rand() % 2) << seed;
            slots.push_back(game.game_over_music);
            // The tune changes after a short pause only when music is on.
            EXPECT_EQ(wait_log(), music != 0 ? (std::vector<uint32_t>{18, 30, 90}) : (std::vector<uint32_t>{18, 90}));
            EXPECT_EQ(game.music_on, music);
        }
    }
    // Seeds 1 to 8 must between them reach both slots, so a pick stuck on one tune cannot pass.
    EXPECT_NE(std::count(slots.begin(), slots.end(), 16), 0);
    EXPECT_NE(std::count(slots.begin(), slots.end(), 17), 0);
}

TEST_F(GameOverTest, NothingIsDrawnOutsideTheScreenAtAWideWorldsEdges)
{
    // Twenty cells of 16 pixels fill the 320 pixel width. The player stands at x 16 in column 1 or
    // x 288 in column 18, so the label, from x - 32 to x + 48, would span -16 to 64 or 256 to 336
    // and has to be cut at the edge.
    const std::string wall(20, '@');
    const std::string at_left = world_string({wall, "@P................X@", wall});
    const std::string at_right = world_string({wall, "@X................P@", wall});
    for (const std::string* world : {&at_left, &at_right}) {
        harness_reset();
        start_fixture_world(*world);
        const int x = game.player_x;
        const int y = game.player_y;
        ASSERT_TRUE(x == 16 || x == 288) << x;
        const std::vector<uint32_t> before = screen_snapshot();
        stop_after_label();
        game_over();

        // Only the label, the sinking player and the lives field changed.
        const std::vector<uint32_t> after = screen_snapshot();
        for (int py = 0; py < 256; ++py)
            for (int px = 0; px < 320; ++px) {
                // Pixels lie row by row, so an uncut label at x 288 would spill columns 320 to 336
                // into columns 0 to 16 of the next row, outside the three areas allowed here.
                if (after[py * 320 + px] == before[py * 320 + px]) continue;
                const bool label = px >= x - 32 && px <= x + 48 && py >= y - 8 && py <= y;
                const bool player = px >= x && px < x + 16 && py >= y && py < y + 16;
                const bool lives = px >= 277 && py >= 248;
                EXPECT_TRUE(label || player || lives) << "player at " << x << ": pixel " << px << "," << py;
            }
        // The label's box runs up to the edge.
        EXPECT_EQ(screen_pixel(x == 16 ? 0 : 319, y - 8), palette[5]);
    }
}

TEST_F(GameOverTest, ALoadedGameWaitsOverTheWorldWithoutASummary)
{
    struct Case {
        const char* what;
        std::function<void()> input;
        uint16_t back_to_title, quit_requested, fullscreen;
        std::vector<uint32_t> waits;
    };
    // clang-format off
    const Case cases[] = {
        {"escape", [] { push_key_down(key_escape); }, 1, 0, 0, {18, 90, 18}},
        {"q", [] { push_key_down(key_q); }, 1, 0, 0, {18, 90, 18}},
        {"space", [] { push_key_down(key_space); }, 1, 0, 0, {18, 90, 18}},
        {"fire", [] { test_seam.joystick.buttons[0] = 1; }, 1, 0, 0, {18, 90, 18}},
        {"close", [] { push_quit(); }, 0, 1, 0, {18, 90, 18}},
        // Keypad Enter switches once and the wait goes on; another key does nothing.
        {"keypad enter",
         [] {
             // A key that does not end the wait costs two ticks and the Space that ends it one,
             // which makes the five 18s after the 90.
             push_key_down(key_keypad_enter);
             push_key_down(key_r);
             push_key_down(key_space);
         },
         1, 0, 1, {18, 90, 18, 18, 18, 18, 18}},
        {"nothing", [] {}, 1, 0, 0, joined({18, 90}, ticks(2 * 3801))},
    };
    // clang-format on
    for (const Case& c : cases) {
        harness_reset();
        start_fixture_world(corridor);
        game.world_number = 22;  // a result that would qualify
        game.loaded_game = 1;
        const std::vector<uint32_t> before = screen_snapshot();
        c.input();
        game_over();
        EXPECT_EQ(game.back_to_title, c.back_to_title) << c.what;
        EXPECT_EQ(game.quit_requested, c.quit_requested) << c.what;
        EXPECT_EQ(game.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(wait_log(), c.waits) << c.what;
        // World 22 ranks above the 21 of the first row, so an insertion would have moved Tamsolin
        // down; the name still there shows that the result was not entered.
        EXPECT_STREQ(game.hall_of_fame[1].name.data(), "Tamsolin") << c.what;
        // The key that ended the wait is marked consumed, so code that reads game.event next does
        // not act on it again.
        if (game.event.type == event_key_down) {
            EXPECT_EQ(game.event.sym, key_consumed) << c.what;
        }
        // The world stays on the screen under its label.
        EXPECT_EQ(screen_pixel(0, 0), before[0]) << c.what;
    }
}

TEST_F(GameOverTest, TheSummaryLineSpacesTheMovesAfterThePushes)
{
    struct Case {
        uint16_t world;
        uint32_t pushes, moves;
        std::string world_text, pushes_text, moves_text;
        int moves_x;
    };
    // Characters are 8 pixels wide and the pushes start at x 166, so the moves label stands at 166
    // + 8 * (digits + 2): one digit gives 190, three give 206, seven 238 and ten 262. The world is
    // shown with three digits and stops at 999.
    const Case cases[] = {
        {1, 0, 0, "001", "0", "0", 190},
        {35, 659, 2253, "035", "659", "2253", 206},
        {22, 1234567, 89, "022", "1234567", "89", 238},
        {1000, 4294967295u, 4294967295u, "999", "4294967295", "4294967295", 262},
    };
    for (const Case& c : cases) {
        harness_reset();
        game.world_number = c.world;
        game.total_pushes = c.pushes;
        game.total_moves = c.moves;
        game.quit_requested = 1;  // the summary returns as soon as it is drawn
        game_over_summary();
        EXPECT_TRUE(area_shows(0, 0, 319, 7, [&] {
            draw_text(22, 6, "World", 5, 21);
            draw_text(70, 6, c.world_text.c_str(), 3, 21);
            draw_text(110, 6, "Pushes", 6, 10);
            draw_text(166, 6, c.pushes_text.c_str(), static_cast<int32_t>(c.pushes_text.size()), 10);
            draw_text(c.moves_x, 6, "Moves", 5, 11);
            draw_text(c.moves_x + 48, 6, c.moves_text.c_str(), static_cast<int32_t>(c.moves_text.size()), 11);
        })) << c.pushes;
    }
}

TEST_F(GameOverTest, AResultThatDoesNotQualifyShowsTheTableWithoutAPromptAndTimesOut)
{
    game.music_on = 0;
    // In the same world the lower 3 * pushes + moves ranks higher. Here that is 3 * 6 + 11 = 29,
    // equal to entry 9's, and an equal result does not qualify, so Hastibrel keeps the row.
    game.world_number = 2;
    game.total_pushes = 6;
    game.total_moves = 11;  // ties with entry 9
    game_over();
    // After the 90 the summary holds for 900, then polls for 3501 rounds of two ticks before it
    // times out.
    EXPECT_EQ(wait_log(), joined({18, 90, 900}, ticks(2 * 3501)));
    EXPECT_EQ(game.back_to_title, 1);
    EXPECT_EQ(game.quit_requested, 0);
    EXPECT_STREQ(game.hall_of_fame[9].name.data(), "Hastibrel");
    // The screen was pushed once after the game-over label and once for the summary.
    EXPECT_EQ(std::count(update_log().begin(), update_log().end(), UpdateRect{0, 0, 320, 256}), 2);
    EXPECT_TRUE(area_shows(52, 11, 275, 19, [] {}));  // no prompt
    EXPECT_TRUE(area_shows(32, 74, 287, 81, [] { draw_text(32, 80, "1. Tamsolin..021.....659....2253", 32, 1); }));
}

TEST_F(GameOverTest, TheMusicKeyRestartsTheTuneThisGameOverPicked)
{
    // On the summary's wait and on the loaded game's wait, with music on or off at game over.
    for (const uint16_t loaded : {0, 1}) {
        for (const uint16_t music : {1, 0}) {
            harness_reset(5);
            game.music_on = music;
            game.loaded_game = loaded;
            game.player_x = 100;
            game.player_y = 100;
            std::vector<uint16_t> music_on;
            // Sampled at each wait and stored on a change, so the list starts with the value at
            // game over and gains one entry per flip; two presses of M give 1, 0, 1 or 0, 1, 0.
            at_each_wait([&] {
                if (music_on.empty() || music_on.back() != game.music_on) music_on.push_back(game.music_on);
            });
            for (int i = 0; i < 2; ++i) {
                push_key_down(key_m);
                push_key_up(key_m);
            }
            push_key_down(key_space);
            game_over();
            const std::vector<uint16_t> flips =
                music != 0 ? std::vector<uint16_t>{1, 0, 1} : std::vector<uint16_t>{0, 1, 0};
            EXPECT_EQ(music_on, flips) << "loaded " << loaded << " music " << music;
            // Seed 5 again repeats the pick made at game over; switching the music must not draw a
            // new tune.
            std::srand(5);
            EXPECT_EQ(game.game_over_music, 16 + std::rand() % 2);
            EXPECT_EQ(game.back_to_title, 1);
        }
    }
}
