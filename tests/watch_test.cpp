// Watching a record: the game plays it through the real flow, from the
// title to the summary, and its summary is what the replay computes; the
// viewer's keys pause, speed up and stop it, and nothing of the player's
// changes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/music_slots.h"
#include "assets/worlds.h"
#include "harness/harness.h"
#include "harness/solutions.h"
#include "harness/test_platform.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/listener.h"
#include "shell/flow.h"
#include "shell/watch.h"
#include "world/record_replay.h"

namespace {

std::string header()
{
    std::array<const char*, world_count> worlds{};
    for (int n = 1; n <= world_count; ++n) worlds[n - 1] = world_strings[world_count - n];
    char line[64];
    std::snprintf(line, sizeof line, "pellmora2-record 1 worlds %016llx\n",
                  static_cast<unsigned long long>(world_set_hash(worlds)));
    return line;
}

std::string solutions(int first, int last)
{
    std::string moves;
    for (int world = first; world <= last; ++world) moves += solution_of(world);
    return moves;
}

struct Watched {
    int games = 0;
    FinishedGame finished{};
    std::string own_record;  // the watched game's own record, as the flow kept it
    uint64_t ended_ms = 0;   // when the summary was shown
    int names_entered = 0;
    bool escape_at_summary = false;
};
Watched watched;
void (*on_tune)(int slot) = nullptr;  // every tune started while watching

uint64_t virtual_us()
{
    return now_ms() * 1000;
}

// A save file of world 5 and a Hall of Fame of its own, which watching must
// leave byte for byte.
std::vector<uint8_t> players_save_file()
{
    std::vector<uint8_t> file(246, 0);
    file[4] = 5;
    for (std::size_t i = 6; i < file.size(); ++i) file[i] = static_cast<uint8_t>('A' + i % 26);
    return file;
}

// Watches `events` (a record's letters) from the title to the end of the
// program, `keys` pressed by the viewer at their virtual times.
void watch_record(const std::string& events, const std::vector<std::pair<uint64_t, uint32_t>>& keys = {},
                  bool escape_at_summary = true)
{
    harness_reset();
    test_seam.on_play_music = on_tune;
    write_file("Pellmora2.sav", players_save_file());
    watched = Watched{};
    watched.escape_at_summary = escape_at_summary;
    listener.game_ended = [](const FinishedGame& finished) {
        ++watched.games;
        watched.finished = finished;
        watched.ended_ms = now_ms();
        std::vector<char> text(record_text_capacity);
        watched.own_record.assign(text.data(), write_record_text(*finished.record, text));
        if (watched.escape_at_summary) push_key_down(key_escape);
    };
    listener.hall_of_fame_entered = [] { ++watched.names_entered; };
    static GameRecord record;
    const WatchableRecord read = read_watchable_record(header() + events, record);
    ASSERT_TRUE(read.ok) << read.reason << " at " << read.where;
    start_watching(record, "ANNA", virtual_us);
    for (const auto& [when, sym] : keys) key_down_at(when, sym);
    set_time_limit(uint64_t{6} * 3600 * 1000);
    run_game();
    shut_down();
    ASSERT_FALSE(time_limit_hit());
}

ReplaySummary replay(const std::string& events)
{
    static GameRecord record;
    read_record_text(header() + events, record);
    return replay_record(record, {game.world_table.data() + 1, world_count});
}

// The canonical text of `events`, as the flow's own record writes it.
std::string canonical(const std::string& events)
{
    static GameRecord record;
    read_record_text(header() + events, record);
    std::vector<char> text(record_text_capacity);
    return {text.data(), write_record_text(record, text)};
}

}  // namespace

using WatchTest = GameTest;

TEST_F(WatchTest, AWatchedGameEndsWithTheReplaysSummaryAndTouchesNothingOfThePlayers)
{
    const std::string world_1 = solution_of(1);
    const std::string world_1_but_last = world_1.substr(0, world_1.size() - 1);
    const char last_of_world_1 = static_cast<char>(world_1.back() - 'A' + 'a');
    struct Case {
        const char* what;
        std::string events;
        uint16_t world;  // what the summary shows
    };
    const std::vector<Case> cases = {
        {"the whole game by the stored solutions", solutions(1, 34), 35},
        {"retries, then giving up", "URUA" + world_1 + "RUARQ", 2},
        {"game over by retries", "UAURAA", 1},
        {"giving up at once", "Q", 1},
        {"giving up and stepping onto the exit", world_1_but_last + last_of_world_1 + "RUQ", 2},
        {"giving up and moving elsewhere", "URl", 1},
    };
    // The viewer's save, load and name keys do nothing while watching; `m`
    // switches the music as in play.
    const std::vector<std::pair<uint64_t, uint32_t>> players_keys = {{300, key_m},       {400, key_s},  {1000, key_l},
                                                                     {1500, key_return}, {2000, key_s}, {2600, key_r}};
    for (const Case& c : cases) {
        const ReplaySummary replayed = replay(c.events);
        ASSERT_EQ(replayed.error, ReplayError::none) << c.what;
        watch_record(c.events, players_keys);
        ASSERT_EQ(watched.games, 1) << c.what;
        EXPECT_EQ(watched.finished.world, c.world) << c.what;
        EXPECT_EQ(watched.finished.world, replayed.world) << c.what;
        EXPECT_EQ(watched.finished.pushes, replayed.pushes) << c.what;
        EXPECT_EQ(watched.finished.moves, replayed.moves) << c.what;
        // The flow made the very events of the record, one by one.
        EXPECT_EQ(watched.own_record, canonical(c.events)) << c.what;
        EXPECT_EQ(watched.names_entered, 0) << c.what;
        EXPECT_EQ(game.music_on, 0) << c.what;
        EXPECT_EQ(std::memcmp(game.hall_of_fame.data(), default_hall_of_fame.data(), sizeof default_hall_of_fame), 0)
            << c.what;
        EXPECT_EQ(read_file("Pellmora2.sav"), players_save_file()) << c.what;
        // Escape at the summary ends watching at once.
        EXPECT_LE(now_ms() - watched.ended_ms, 2 * 18u) << c.what;
    }
}

TEST_F(WatchTest, SpaceSetsTheGameAsideAndFEndsItsWaitsSoonerTwiceThenFourTimes)
{
    const std::string events = solution_of(1) + solution_of(2) + "Q";
    // The summary waits for its own time out here, and the program ends
    // after it, with no title between.
    static int title_tunes = 0;
    title_tunes = 0;
    on_tune = [](int slot) { title_tunes += slot == title_music ? 1 : 0; };
    watch_record(events, {}, false);
    on_tune = nullptr;
    const uint64_t normal = watched.ended_ms;
    const uint64_t summary_to_end = now_ms() - watched.ended_ms;
    EXPECT_GT(summary_to_end, 100'000u);  // the summary is shown to its end
    EXPECT_TRUE(game.quit_requested);
    EXPECT_EQ(title_tunes, 1);  // the title's tune started once, before the game

    // A pause of 20 seconds in the middle of world 1.
    watch_record(events, {{2000, key_space}, {22000, key_space}});
    EXPECT_NEAR(static_cast<double>(watched.ended_ms), static_cast<double>(normal + 20000), 40.0);

    watch_record(events, {{0, watch_speed_key}});
    EXPECT_NEAR(static_cast<double>(watched.ended_ms) / static_cast<double>(normal), 0.5, 0.02);
    watch_record(events, {{0, watch_speed_key}, {1, watch_speed_key}});
    EXPECT_NEAR(static_cast<double>(watched.ended_ms) / static_cast<double>(normal), 0.25, 0.02);
    // A third press is normal speed again.
    watch_record(events, {{0, watch_speed_key}, {1, watch_speed_key}, {2, watch_speed_key}});
    EXPECT_EQ(watched.ended_ms, normal);
}

TEST_F(WatchTest, EscapeStopsWatchingInPlayAndInTheEnding)
{
    // In the middle of world 1: no summary, nothing written.
    watch_record(solution_of(1) + "Q", {{1500, key_escape}});
    EXPECT_EQ(watched.games, 0);
    EXPECT_LE(now_ms(), 1500u + 18);  // the move under way ends at once, without its waits
    EXPECT_EQ(read_file("Pellmora2.sav"), players_save_file());

    // As the ending's tune starts, at fourfold speed.
    static uint64_t ending_ms = 0;
    ending_ms = 0;
    test_seam.on_play_music = nullptr;
    harness_reset();
    watched = Watched{};
    listener.game_ended = [](const FinishedGame&) { ++watched.games; };
    static GameRecord record;
    ASSERT_TRUE(read_watchable_record(header() + solutions(1, 34), record).ok);
    start_watching(record, "ANNA", virtual_us);
    game.music_on = 1;
    test_seam.on_play_music = [](int slot) {
        if (slot != ending_music) return;
        ending_ms = now_ms();
        push_key_down(key_escape);
    };
    push_key_down(watch_speed_key);
    push_key_down(watch_speed_key);
    set_time_limit(uint64_t{3600} * 1000);
    run_game();
    ASSERT_NE(ending_ms, 0u);
    EXPECT_EQ(watched.games, 0);
    EXPECT_LE(now_ms() - ending_ms, 18u);  // not even the mascot's fade-in
}

TEST_F(WatchTest, OnlyAWholeGameCanBeWatched)
{
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        bool unreadable;
    };
    const std::vector<Case> cases = {
        {"a whole game", header() + solution_of(1) + "Q", true, false},
        {"no record at all", "PK\x03\x04", false, true},
        {"an empty file", "", false, true},
        {"another version", "pellmora2-record 2 worlds 0000000000000000\nQ", false, true},
        {"an unknown letter", header() + "URX", false, true},
        {"other worlds", "pellmora2-record 1 worlds 0123456789abcdef\nQ", false, false},
        {"a walk into a wall", header() + "LQ", false, false},
        {"a game still in play", header() + solution_of(1), false, false},
        {"events after the game", header() + "QQ", false, false},
    };
    static GameRecord record;
    for (const Case& c : cases) {
        const WatchableRecord read = read_watchable_record(c.text, record);
        EXPECT_EQ(read.ok, c.ok) << c.what;
        EXPECT_EQ(read.unreadable, c.unreadable) << c.what;
        EXPECT_EQ(read.reason.empty(), c.ok) << c.what;
    }
}

TEST_F(WatchTest, TheWindowSaysWhoseGameItShows)
{
    static GameRecord record;
    ASSERT_TRUE(read_watchable_record(header() + "Q", record).ok);
    start_watching(record, "ANNA", virtual_us);
    EXPECT_EQ(std::string(watch_caption()), std::string(game_title) + " \u2014 watching ANNA");
    start_watching(record, std::string(400, 'x'), virtual_us);
    EXPECT_LT(std::string(watch_caption()).size(), 160u);
}
