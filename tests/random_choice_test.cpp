// The game's random choices follow their tables: with the generator seeded,
// r = rand() % n picks entry r, for every r.
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/test_platform.h"
#include "harness/trace.h"
#include "harness/worlds.h"
#include "screens/mascot.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "world/world.h"

namespace {

const std::string corridor = world_string({"@@@@@", "@P.X@", "@@@@@"});

// The part of the first traced line that starts with `prefix` and ends with
// `suffix`, between the two; empty when there is none.
std::string between(const std::string& prefix, const std::string& suffix)
{
    for (const std::string& line : trace()) {
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + suffix.size()) continue;
        if (line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    }
    return "";
}

// The text drawn in a colour, without its position.
std::string text_in_colour(int colour)
{
    for (const std::string& line : trace()) {
        const std::string end = " colour " + std::to_string(colour);
        if (line.rfind("text \"", 0) != 0 || line.size() < end.size() ||
            line.compare(line.size() - end.size(), end.size(), end) != 0)
            continue;
        return line.substr(6, line.find("\" at ") - 6);
    }
    return "";
}

struct RandomChoice {
    const char* what;
    int modulus;
    int earlier_calls;                    // rand() calls the game makes between the seed and this choice
    std::vector<std::string> table;       // entry r is what r = rand() % modulus shows
    std::function<void()> set_up;         // before the seed
    std::function<std::string()> choose;  // after the seed, traced; what was chosen
};

}  // namespace

using RandomChoiceTest = GameTest;

TEST_F(RandomChoiceTest, EveryChoiceFollowsItsTable)
{
    // clang-format off
    const RandomChoice choices[] = {
        {"exclamation at an exit", 11, 0,
         {"Hurray!", "Hurrah!", "Yes-Yes!", "Great!", "Yee-hah!", "Yay-yia!", "Yuppie!", "Success!", "SuperB!",
          "Groovy!", "Suppaah!"},
         [] {
             start_fixture_world(corridor);
             game.world_table[2] = corridor.c_str();
             move_player(direction_right);
             move_player(direction_right);
         },
         [] {
             exit_world();
             return text_in_colour(20);
         }},
        {"cry at a lost life", 9, 0,
         {"ARGH!", "OUCH!", "GRRR!", "NOOU!", "NAAH!", "UUUF!", "AAAH!", "OUUF!", "PUFF!"},
         [] { start_fixture_world(corridor); },
         [] {
             retry_world();
             return text_in_colour(4);
         }},
        {"exit style", 3, 0, {"tile_exit+0", "tile_exit+1", "tile_exit+2"},
         [] {
             game.world_table[1] = corridor.c_str();
             game.music_on = 0;
         },
         [] {
             start_world(1);
             return between("blit ", " at 168,120");  // the exit's cell
         }},
        {"idle pose", 16, 0,
         {"pose 0", "pose 1", "pose 1", "pose 2", "pose 3", "pose 4", "pose 5", "pose 4", "pose 3", "pose 2",
          "pose 0", "pose 0", "pose 0", "pose 0", "pose 0", "pose 0"},
         [] {
             start_fixture_world(corridor);
             game.idle_ticks = 124;  // the next still tick shows a pose
         },
         [] {
             idle_step();
             return between("sprite pose_frames ", " at 136,120");
         }},
        {"game-over tune", 2, 0, {"16", "17"},
         [] {
             start_fixture_world(corridor);
             game.music_on = 1;
             game.loaded_game = 1;
             game.quit_requested = 1;  // game over returns after its tune
         },
         [] {
             static int slot;
             slot = -1;
             test_seam.on_play_music = [](int played) { slot = played; };
             game_over();
             test_seam.on_play_music = nullptr;
             return std::to_string(slot);
         }},
        {"the mascot's jump at clock 500", 6, 0, {"100", "211", "160", "45", "320", "561"},
         [] { game.mascot_clock = 500; },
         [] {
             step_mascot_clock(false);
             return std::to_string(game.mascot_clock - 1);  // the step counts on from the target
         }},
        {"the ending's wall style", 10, 1,  // after the exit style of start_world
         {"tile_wall+0", "tile_wall+1", "tile_wall+2", "tile_wall+3", "tile_wall+4", "tile_wall+5", "tile_wall+6",
          "tile_wall+7", "tile_wall+8", "tile_wall+9"},
         [] {
             game.music_on = 0;
             game.lives = 10;
             push_key_down(key_space);  // the ending ends at its first tick
         },
         [] {
             start_ending();
             return between("blit ", " at 96,0");  // the single battlement
         }},
    };
    // clang-format on
    for (const RandomChoice& choice : choices) {
        std::set<int> seen;
        for (unsigned seed = 1; seed <= 1000 && static_cast<int>(seen.size()) < choice.modulus; ++seed) {
            harness_reset();
            choice.set_up();
            std::srand(seed);
            for (int i = 0; i < choice.earlier_calls; ++i) std::rand();
            const int r = std::rand() % choice.modulus;
            seen.insert(r);

            std::srand(seed);
            start_trace();
            const std::string chosen = choice.choose();
            stop_trace();
            EXPECT_EQ(chosen, choice.table[r]) << choice.what << ", r = " << r << ", seed " << seed;
        }
        EXPECT_EQ(static_cast<int>(seen.size()), choice.modulus) << choice.what << ": not every r came up";
    }
}
