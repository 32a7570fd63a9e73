// Every world's stored solution, replayed through the real move code, and a
// whole game of all 34 worlds through the real play loop and scripted keys.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/default_hall_of_fame.h"
#include "harness/harness.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"
#include "world/world.h"

namespace {

// The first line of tests/world_solutions/world_NN.txt, without blanks.
std::string solution_of(int world)
{
    // The checkout may lie at any depth: the path is never cut to a buffer's size.
    const std::string name = (world < 10 ? "world_0" : "world_") + std::to_string(world) + ".txt";
    std::ifstream file(std::filesystem::path(PELLMORA_SOURCE_DIR) / "tests" / "world_solutions" / name);
    std::string line;
    std::getline(file, line);
    std::string moves;
    for (const char c : line)
        if (c != ' ' && c != '\t' && c != '\r') moves += c;
    return moves;
}

uint16_t direction_of(char move)
{
    switch (move) {
    case 'R': return direction_right;
    case 'L': return direction_left;
    case 'U': return direction_up;
    default: return direction_down;
    }
}

struct WorldResult {
    uint16_t moves = 0, pushes = 0;
};

// Plays a solution from the world's start; the counters it leaves behind.
WorldResult play_solution(int world, const std::string& moves, bool& left_early, bool& reached_exit)
{
    game.music_on = 0;
    game.lives = 3;
    game.world_number = static_cast<uint16_t>(world);
    start_world(static_cast<uint16_t>(world));
    left_early = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        move_player(direction_of(moves[i]));
        end_move();
        if (game.exit_reached != 0 && i + 1 < moves.size()) left_early = true;
    }
    reached_exit = game.exit_reached != 0;
    return {game.world_moves, game.world_pushes};
}

}  // namespace

using ReplayTest = GameTest;

TEST_F(ReplayTest, EveryWorldsSolutionLeadsOutThroughTheRealMoveCode)
{
    for (int world = 1; world <= 34; ++world) {
        const std::string moves = solution_of(world);
        ASSERT_FALSE(moves.empty()) << "world " << world << " has no stored solution";
        bool left_early = false, reached_exit = false;
        const WorldResult result = play_solution(world, moves, left_early, reached_exit);
        EXPECT_TRUE(reached_exit) << "world " << world;
        EXPECT_FALSE(left_early) << "world " << world;
        EXPECT_EQ(result.moves, moves.size()) << "world " << world << ": a move of the solution was blocked";
    }
}

TEST_F(ReplayTest, AWholeGameOfAll34WorldsReachesTheEndingAndTheHallOfFame)
{
    // What the game must add up to, world by world, from the same solutions.
    uint32_t expected_moves = 0, expected_pushes = 0;
    std::vector<uint32_t> keys{key_space};  // start on the title screen
    for (int world = 1; world <= 34; ++world) {
        const std::string moves = solution_of(world);
        bool left_early = false, reached_exit = false;
        const WorldResult result = play_solution(world, moves, left_early, reached_exit);
        expected_moves += result.moves;
        expected_pushes += result.pushes;
        for (const char move : moves) keys.push_back(move == 'R' ? key_right : move == 'L' ? key_left : move == 'U' ? key_up : key_down);
    }
    // The sums of the stored shortest solutions, as docs/worlds.md lists them
    // world by world: the game's own counting must come to the same.
    EXPECT_EQ(expected_moves, 1643u);
    EXPECT_EQ(expected_pushes, 572u);
    // Space ends the ending, Return takes the offered name, Escape leaves the
    // summary and then the title screen.
    for (const uint32_t key : {key_space, key_return, key_escape, key_escape}) keys.push_back(key);

    harness_reset();
    game.music_on = 0;
    feed_keys(keys);
    set_time_limit(4 * 3600 * 1000);
    // The ending has booked world 34's counters into the totals by its first wait.
    uint16_t lives_at_ending = 0;
    uint32_t moves_at_ending = 0, pushes_at_ending = 0;
    at_each_wait([&] {
        if (game.world_number != 35 || lives_at_ending != 0) return;
        lives_at_ending = game.lives;
        moves_at_ending = game.total_moves;
        pushes_at_ending = game.total_pushes;
    });
    run_game();
    shut_down();

    std::ostringstream facts;
    facts << "quit " << game.quit_requested << ", time limit hit " << time_limit_hit() << ", keys left "
          << keys_left_to_feed() << "\nlives at the ending " << lives_at_ending << "\ntotals " << moves_at_ending
          << " moves " << pushes_at_ending << " pushes\nhall of fame 1: " << game.hall_of_fame[1].name.data()
          << " world " << game.hall_of_fame[1].world << " " << game.hall_of_fame[1].moves << " moves "
          << game.hall_of_fame[1].pushes << " pushes\nhall of fame 9: " << game.hall_of_fame[9].name.data();
    std::ostringstream expected;
    expected << "quit 1, time limit hit 0, keys left 0\nlives at the ending 37\ntotals " << expected_moves
             << " moves " << expected_pushes << " pushes\nhall of fame 1: Mr.Enter world 35 " << expected_moves
             << " moves " << expected_pushes << " pushes\nhall of fame 9: " << default_hall_of_fame[8].name.data();
    EXPECT_EQ(facts.str(), expected.str());

    // The save file holds world 1 (none was saved), windowed, and the new table.
    const std::vector<uint8_t> file = read_file("Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 6), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(std::memcmp(file.data() + 6, game.hall_of_fame.data(), 240), 0);
}
