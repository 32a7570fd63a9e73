// A game's record and the game agree: games played through the real flow
// with scripted keys and joystick keep their record, and replaying that
// record gives the world and the totals the game's own summary showed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "assets/worlds.h"
#include "harness/harness.h"
#include "harness/solutions.h"
#include "harness/test_platform.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/listener.h"
#include "shell/flow.h"
#include "world/record_replay.h"

namespace {

struct Ended {
    int games = 0;
    FinishedGame finished{};
    std::string text;  // the record's canonical text; empty when not eligible
};
Ended ended;

void note_game_ended(const FinishedGame& finished)
{
    ++ended.games;
    ended.finished = finished;
    std::vector<char> text(record_text_capacity);
    ended.text.assign(text.data(), write_record_text(*finished.record, text));
}

// A step of a scripted game: keys pressed one after another, or Escape
// pressed while the joystick points one way (giving up and moving in one tick).
struct Step {
    std::string moves;           // R, L, D, U as cursor keys
    std::vector<uint32_t> keys;  // other keys, after the moves
};

// Plays from the title through game over and back to the title, where
// Escape ends the program. `joystick_with_escape` is the hat held in the tick
// that takes the first Escape fed, if any.
void play(const std::vector<Step>& steps, uint8_t joystick_with_escape = hat_centred)
{
    harness_reset();
    game.music_on = 0;
    ended = Ended{};
    listener.game_ended = note_game_ended;
    feed_keys({key_space});
    for (const Step& step : steps) {
        feed_moves(step.moves);
        feed_keys(step.keys);
    }
    // Return takes a name the summary may ask for (and does nothing on the
    // summary otherwise), Escape leaves the summary, Escape on the title ends.
    feed_keys({key_return, key_escape, key_escape});
    static uint8_t hat = hat_centred;
    static bool escape_seen = false;  // the first Escape has reached the queue's front
    static bool hat_used = false;     // and has been polled since
    hat = joystick_with_escape;
    escape_seen = false;
    hat_used = false;
    at_each_wait([] {
        // The hat points while the first Escape waits at the queue's front,
        // so the tick that polls it reads both.
        const bool escape_next = !test_seam.events.empty() && test_seam.events.front().type == event_key_down &&
                                 test_seam.events.front().sym == key_escape;
        if (escape_seen && !escape_next) hat_used = true;
        escape_seen = escape_seen || escape_next;
        test_seam.joystick.hat = escape_next && !hat_used ? hat : hat_centred;
    });
    set_time_limit(uint64_t{6} * 3600 * 1000);
    run_game();
    at_each_wait(nullptr);
    ASSERT_FALSE(time_limit_hit());
}

std::string solutions(int first, int last)
{
    std::string moves;
    for (int world = first; world <= last; ++world) moves += solution_of(world);
    return moves;
}

ReplaySummary replay(const std::string& text)
{
    static GameRecord record;
    const RecordTextRead read = read_record_text(text, record);
    EXPECT_EQ(read.error, RecordTextError::none) << "at " << read.offset;
    std::array<const char*, world_count> worlds{};
    for (int n = 1; n <= world_count; ++n) worlds[n - 1] = game.world_table[n];
    return replay_record(record, worlds);
}

}  // namespace

using RecordAgreementTest = GameTest;

TEST_F(RecordAgreementTest, EveryGameOfTheFlowReplaysToItsOwnSummary)
{
    const std::string world_1 = solution_of(1);
    const std::string world_1_but_last = world_1.substr(0, world_1.size() - 1);
    std::string walk_10002;  // up and back down from world 1's start
    for (int i = 0; i < 5001; ++i) walk_10002 += "UD";
    struct Case {
        const char* what;
        std::vector<Step> steps;
        uint8_t hat;
        uint16_t world;  // what the summary shows
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"the whole game by the stored solutions", {{solutions(1, 34), {key_space}}}, hat_centred, 35},
        {"retries, then giving up", {{"URU", {key_r}}, {world_1, {}}, {"RU", {key_r}}, {"R", {key_escape}}}, hat_centred, 2},
        {"game over by retries", {{"U", {key_r}}, {"UR", {key_r}}, {"", {key_r}}, {"U", {key_r}}}, hat_centred, 1},
        {"giving up at once", {{"", {key_escape}}}, hat_centred, 1},
        {"moves into walls are no moves", {{"LLDDURRR", {}}, {world_1, {}}, {"DDD", {key_escape}}}, hat_centred, 2},
        {"giving up and stepping onto the exit", {{world_1_but_last, {key_escape}}, {"RU", {key_escape}}}, hat_down, 2},
        {"giving up and moving elsewhere", {{"UR", {key_escape}}}, hat_left, 1},
        {"a world's counter past 9999", {{walk_10002 + world_1, {}}, {"", {key_escape}}}, hat_centred, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        play(c.steps, c.hat);
        ASSERT_EQ(ended.games, 1) << c.what;
        const FinishedGame& shown = ended.finished;
        EXPECT_EQ(shown.world, c.world) << c.what << "\n" << ended.text;
        EXPECT_FALSE(shown.from_saved_world) << c.what;
        ASSERT_FALSE(ended.text.empty()) << c.what << ": the record is not eligible";
        const ReplaySummary replayed = replay(ended.text);
        EXPECT_EQ(replayed.error, ReplayError::none) << c.what << ": " << replay_error_text(replayed.error);
        EXPECT_EQ(replayed.world, shown.world) << c.what;
        EXPECT_EQ(replayed.pushes, shown.pushes) << c.what;
        EXPECT_EQ(replayed.moves, shown.moves) << c.what;
    }
}

TEST_F(RecordAgreementTest, ALoadedWorldKeepsNoRecordAndAFallBackToWorld1StartsOne)
{
    // A saved world 5: the game from it never enters the world table.
    std::vector<uint8_t> file(246, 0);
    file[4] = 5;
    write_file("Pellmora2.sav", file);
    game.music_on = 0;
    ended = Ended{};
    listener.game_ended = note_game_ended;
    feed_keys({key_l, key_escape, key_escape, key_escape, key_escape});
    set_time_limit(uint64_t{600} * 1000);
    run_game();
    ASSERT_EQ(ended.games, 1);
    EXPECT_TRUE(ended.finished.from_saved_world);
    EXPECT_TRUE(ended.text.empty());

    // No saved world: the load key starts a fresh game at world 1, recorded.
    harness_reset();
    game.music_on = 0;
    ended = Ended{};
    listener.game_ended = note_game_ended;
    feed_keys({key_l});
    feed_moves("UR");
    feed_keys({key_escape, key_return, key_escape, key_escape});
    set_time_limit(uint64_t{600} * 1000);
    run_game();
    ASSERT_EQ(ended.games, 1);
    ASSERT_FALSE(ended.text.empty());
    const ReplaySummary replayed = replay(ended.text);
    EXPECT_EQ(replayed.error, ReplayError::none);
    EXPECT_EQ(replayed.moves, ended.finished.moves);
    EXPECT_EQ(replayed.world, 1);
}
