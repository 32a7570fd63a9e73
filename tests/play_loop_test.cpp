// The play loop's tick: the key chain in its order, held keys, the joystick
// and its priorities, and the keys of the shell (load, save, fullscreen).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/test_platform.h"
#include "harness/worlds.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/flow.h"
#include "world/world.h"

namespace {

// A long corridor: room to walk right for many cells.
const std::string corridor = world_string({"@@@@@@@@@@@@", "@P.........@", "@@@@@@@@@@X@"});

// Runs play ticks until the virtual clock reaches `until`.
void play_until(uint64_t until)
{
    while (now_ms() < until && play_tick()) {
    }
}

}  // namespace

using PlayLoopTest = GameTest;

TEST_F(PlayLoopTest, AHeldCursorKeyWalksOnUntilItIsReleased)
{
    start_fixture_world(corridor);
    const uint64_t start = now_ms();
    key_down_at(start + 18, key_right);
    // Each walk takes one tick with 8 frames: 18 ms for the tick and 144 for the walk.
    key_up_at(start + 18 + 3 * 162 - 1, key_right);
    play_until(start + 3000);
    EXPECT_EQ(game.player_col, 4);
    EXPECT_EQ(game.world_moves, 3);
    EXPECT_EQ(game.event.sym, key_right);  // never consumed
}

TEST_F(PlayLoopTest, AnyOtherEventStopsTheRepetition)
{
    start_fixture_world(corridor);
    const uint64_t start = now_ms();
    key_down_at(start + 18, key_right);
    at_ms(start + 18 + 2 * 162 - 1, [] { push_mouse_motion(); });
    play_until(start + 3000);
    EXPECT_EQ(game.player_col, 3);
}

TEST_F(PlayLoopTest, KeysThatGiveNoDirectionAreConsumed)
{
    start_fixture_world(corridor);
    for (const uint32_t key : {key_keypad_enter, key_m, uint32_t{'x'}}) {
        push_key_down(key);
        play_tick();
        EXPECT_EQ(game.event.sym, key_consumed) << key;
    }
    EXPECT_EQ(game.fullscreen, 1);
    EXPECT_EQ(game.music_on, 1);  // was switched off by the fixture; 'm' switched it on
}

struct JoystickCase {
    JoystickReading reading;
    uint32_t key;       // pressed in the same tick, 0 for none
    uint16_t expected;  // the direction acted on; checked through the player's moves
};

TEST_F(PlayLoopTest, JoystickReadingsReplaceOneAnotherInTheirOrderAndThresholdsAreStrict)
{
    // The player stands in the middle of an open room so every direction walks.
    const std::string room =
        world_string({"@@@@@@@", "@.....@", "@.....@", "@..P..@", "@.....@", "@.....@", "@@@X@@@"});
    auto reading = [](uint8_t b1, uint8_t hat, int16_t x, int16_t y) {
        JoystickReading r;
        r.buttons = {0, b1};
        r.hat = hat;
        r.axes = {x, y};
        return r;
    };
    const JoystickCase cases[] = {
        {reading(0, hat_right, 0, 0), 0, direction_right},
        {reading(0, hat_up | hat_right, 0, 0), 0, direction_none},  // a diagonal moves nothing
        {reading(0, hat_centred, 30001, 0), 0, direction_right},
        {reading(0, hat_centred, 30000, 0), 0, direction_none},  // strict: 30000 is centred
        {reading(0, hat_centred, -30000, 0), 0, direction_none},
        {reading(0, hat_centred, -30001, 0), 0, direction_left},
        {reading(0, hat_centred, -32768, 32767), 0, direction_down},  // vertical beats horizontal
        {reading(0, hat_left, 0, -30001), 0, direction_up},           // the stick beats the hat
        {reading(0, hat_left, 32000, 0), 0, direction_right},
        {reading(1, hat_down, 0, 0), 0, direction_down},  // the hat beats button 1
        {reading(0, hat_centred, 0, 0), key_left, direction_left},
        {reading(0, hat_up, 0, 0), key_left, direction_up},  // and the keyboard comes first
        {reading(0, hat_centred, 0, 0), 0, direction_none},
    };
    for (const JoystickCase& c : cases) {
        harness_reset();
        start_fixture_world(room);
        test_seam.joystick = c.reading;
        if (c.key != 0) push_key_down(c.key);
        play_tick();
        int dr = 0, dc = 0;
        if (c.expected == direction_right) dc = 1;
        if (c.expected == direction_left) dc = -1;
        if (c.expected == direction_down) dr = 1;
        if (c.expected == direction_up) dr = -1;
        EXPECT_EQ(game.player_row, 3 + dr) << "case " << &c - cases;
        EXPECT_EQ(game.player_col, 3 + dc) << "case " << &c - cases;
    }
}

TEST_F(PlayLoopTest, ButtonOneRetriesAndButtonZeroDoesNothing)
{
    start_fixture_world(corridor);
    test_seam.joystick.buttons = {1, 0};
    play_tick();
    EXPECT_EQ(game.lives, 3);
    test_seam.joystick.buttons = {0, 1};
    play_tick();
    EXPECT_EQ(game.lives, 2);
}

TEST_F(PlayLoopTest, GivingUpEndsInGameOverUnlessAJoystickMoveReachesAnExit)
{
    const std::string next_to_exit = world_string({"@@@@", "@P.X", "@@@@"});
    start_fixture_world(next_to_exit);
    push_key_down(key_escape);
    play_tick();
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.back_to_title, 1);

    harness_reset();
    start_fixture_world(next_to_exit);
    game.world_table[2] = next_to_exit.c_str();
    move_player(direction_right);
    end_move();
    push_key_down(key_q);
    test_seam.joystick.hat = hat_right;  // replaces the give-up by a step onto the exit
    play_tick();
    EXPECT_EQ(game.world_number, 2);
    EXPECT_EQ(game.lives, 1);
    EXPECT_EQ(game.back_to_title, 0);
}

TEST_F(PlayLoopTest, RetryingWithOneLifeGoesStraightToGameOver)
{
    start_fixture_world(corridor);
    game.lives = 1;
    push_key_down(key_r);
    play_tick();
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.back_to_title, 1);
}

TEST_F(PlayLoopTest, HoldingRRetriesAgainOnceTheWorldHasReappeared)
{
    start_fixture_world(corridor);
    push_key_down(key_r);
    play_tick();
    EXPECT_EQ(game.lives, 2);
    play_tick();
    EXPECT_EQ(game.lives, 1);
    play_tick();
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.back_to_title, 1);
}

TEST_F(PlayLoopTest, TheWindowCloseEndsTheLoopAtOnce)
{
    start_fixture_world(corridor);
    push_quit();
    EXPECT_FALSE(play_tick());
    EXPECT_EQ(game.quit_requested, 1);
    EXPECT_FALSE(play_tick());
}

TEST_F(PlayLoopTest, SaveWritesTheCurrentWorldAndShowsTheLabelOnlyWhenItCould)
{
    start_fixture_world(corridor);
    game.world_number = 7;
    push_key_down(key_s);
    play_tick();
    const std::vector<uint8_t> file = read_file("Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(file[4], 7);
    EXPECT_NE(std::find(update_log().begin(), update_log().end(), UpdateRect{200, 0, 88, 8}), update_log().end());

    // A file that cannot be written shows no label.
    harness_reset();
    start_fixture_world(corridor);
    std::filesystem::create_directory("Pellmora2.sav.new");  // the new file cannot be created
    push_key_down(key_s);
    play_tick();
    EXPECT_EQ(std::find(update_log().begin(), update_log().end(), UpdateRect{200, 0, 88, 8}), update_log().end());
}

TEST_F(PlayLoopTest, LoadStartsTheSavedWorldOrAFreshGameAtWorld1)
{
    struct Case {
        int saved;  // -1: no file
        uint16_t world;
        uint16_t loaded;
        uint32_t total_moves;
    };
    const Case cases[] = {{12, 12, 1, 105}, {2, 2, 1, 105}, {1, 1, 0, 0}, {0, 1, 0, 0}, {35, 1, 0, 0}, {-1, 1, 0, 0}};
    for (const Case& c : cases) {
        harness_reset();
        if (c.saved >= 0) {
            std::vector<uint8_t> file(246, 0);
            file[4] = static_cast<uint8_t>(c.saved);
            write_file("Pellmora2.sav", file);
        }
        game.music_on = 0;
        game.lives = 7;
        game.world_number = 5;
        start_world(5);
        game.total_moves = 100;
        game.world_moves = 5;
        game.keep_music = 1;
        push_key_down(key_l);
        play_tick();
        EXPECT_EQ(game.world_number, c.world) << c.saved;
        EXPECT_EQ(game.loaded_game, c.loaded) << c.saved;
        EXPECT_EQ(game.lives, 3) << c.saved;
        EXPECT_EQ(game.total_moves, c.total_moves) << c.saved;  // a fresh game starts from zero
        EXPECT_EQ(game.keep_music, 1) << c.saved;               // set again by the world start
        EXPECT_EQ(game.event.sym, key_consumed);
    }
}
