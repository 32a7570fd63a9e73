// Fixture worlds.
#include "harness/worlds.h"

#include "harness/harness.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "world/world.h"

// Turns rows of text into a world string, starts such a string through the game's own start_world,
// and reads the current grid back as rows.
std::string world_string(const std::vector<std::string>& rows)
{
    std::string world;
    // Width and height are one character each, raised by 32: 10 by 3 starts with "*#".
    world += static_cast<char>(rows[0].size() + 32);
    world += static_cast<char>(rows.size() + 32);
    for (const std::string& row : rows) world += row;
    return world;
}

void start_fixture_world(const std::string& world)
{
    game.world_table[1] = world.c_str();
    game.world_number = 1;
    game.music_on = 0;
    game.lives = 3;
    start_world(1);
    clear_logs();
}

void start_ending()
{
    start_world(35);
    run_ending();
}

std::vector<std::string> grid_rows()
{
    std::vector<std::string> rows;
    for (int r = 0; r < game.grid_height; ++r)
        rows.emplace_back(game.grid.data() + r * game.grid_width, game.grid_width);
    return rows;
}
