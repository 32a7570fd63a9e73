// Every world's stored solution, replayed through the real move code, and a
// whole game of all 34 worlds through the real play loop and scripted keys,
// its facts compared with tests/expected/whole_game.txt.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness/expected_text.h"
#include "harness/harness.h"
#include "harness/solutions.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/flow.h"
#include "tools/worlds/move_letters.h"
#include "world/world.h"

using ReplayTest = GameTest;

TEST_F(ReplayTest, EveryWorldsSolutionLeadsOutThroughTheRealMoveCode)
{
    for (int world = 1; world <= 34; ++world) {
        const std::string moves = solution_of(world);
        ASSERT_FALSE(moves.empty()) << "world " << world << " has no stored solution";
        game.music_on = 0;
        game.lives = 3;
        game.world_number = static_cast<uint16_t>(world);
        start_world(static_cast<uint16_t>(world));
        bool left_early = false;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            move_player(direction_of(moves[i]));
            end_move();
            if (game.exit_reached != 0 && i + 1 < moves.size()) left_early = true;
        }
        EXPECT_NE(game.exit_reached, 0) << "world " << world;
        EXPECT_FALSE(left_early) << "world " << world;
        EXPECT_EQ(game.world_moves, moves.size()) << "world " << world << ": a move of the solution was blocked";
    }
}

namespace {

struct WorldFacts {
    uint16_t moves = 0, pushes = 0, lives = 0;
};

std::string hall_of_fame_line(int rank)
{
    const HallOfFameEntry& e = game.hall_of_fame[rank];
    return "hall of fame " + std::to_string(rank) + ": " + e.name.data() + ", world " + std::to_string(e.world) + ", " +
           std::to_string(e.moves) + " moves, " + std::to_string(e.pushes) + " pushes";
}

// The bytes in hex, sixteen to a line.
void add_hex_lines(std::vector<std::string>& lines, const std::vector<uint8_t>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); i += 16) {
        std::string line;
        for (std::size_t j = i; j < bytes.size() && j < i + 16; ++j) {
            char hex[4];
            std::snprintf(hex, sizeof hex, j == i ? "%02x" : " %02x", bytes[j]);
            line += hex;
        }
        lines.push_back(line);
    }
}

}  // namespace

TEST_F(ReplayTest, AWholeGameOfAll34WorldsReachesTheEndingAndTheHallOfFame)
{
    harness_reset();
    game.music_on = 0;
    feed_keys({key_space});  // start on the title screen
    for (int world = 1; world <= 34; ++world) feed_moves(solution_of(world));
    // Space ends the ending, Return takes the offered name, Escape leaves the
    // summary and then the title screen.
    feed_keys({key_space, key_return, key_escape, key_escape});
    set_time_limit(4 * 3600 * 1000);

    // A world's last wait is the end of its exit sequence: its counters are
    // final, and the life it earns is not yet added. The ending has booked
    // world 34's counters into the totals by its first wait.
    std::array<WorldFacts, 35> worlds{};
    bool at_ending = false;
    uint16_t lives_at_ending = 0;
    uint32_t moves_at_ending = 0, pushes_at_ending = 0;
    at_each_wait([&] {
        if (at_ending) return;
        const uint16_t n = game.world_number;
        if (n >= 1 && n <= 34) worlds[n] = {game.world_moves, game.world_pushes, game.lives};
        if (n != 35) return;
        at_ending = true;
        lives_at_ending = game.lives;
        moves_at_ending = game.total_moves;
        pushes_at_ending = game.total_pushes;
    });
    run_game();
    shut_down();

    std::vector<std::string> facts;
    for (int n = 1; n <= 34; ++n)
        facts.push_back("world " + std::to_string(n) + ": " + std::to_string(worlds[n].moves) + " moves, " +
                        std::to_string(worlds[n].pushes) + " pushes, " + std::to_string(worlds[n].lives) + " lives");
    facts.push_back("ending: " + std::to_string(lives_at_ending) + " lives, totals " + std::to_string(moves_at_ending) +
                    " moves, " + std::to_string(pushes_at_ending) + " pushes");
    facts.push_back(hall_of_fame_line(1));
    facts.push_back(hall_of_fame_line(9));
    facts.push_back("quit " + std::to_string(game.quit_requested) + ", time limit hit " +
                    std::to_string(time_limit_hit()) + ", keys left " + std::to_string(keys_left_to_feed()));
    const std::vector<uint8_t> file = read_file("Pellmora2.sav");
    facts.push_back("save file, " + std::to_string(file.size()) + " bytes:");
    add_hex_lines(facts, file);
    expect_text_file("expected/whole_game.txt", facts);

    // The file holds the table the game ended with.
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(std::memcmp(file.data() + 6, game.hall_of_fame.data(), 240), 0);
}
