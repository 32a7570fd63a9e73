// The world strings built from the world files: the given worlds come out
// exactly, and the table finds world n at entry n.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets/worlds.h"
#include "shell/base/game_state.h"
#include "world/world.h"

TEST(WorldStrings, GivenWorldsAndTheirPlaceInTheTable)
{
    const char* given[] = {
        "&& @@@@@ @...@@@.@.@@.B.B@@P@..@@@@X@@",
        "%%@@X@@@...@@FFF@@.P.@@@@@@",
        "'&@@@@@@@@..B.F@@PF.B.@@..B.FX@.F.B.@@@@@@@@",
        "(%@@@@@@@@@B.F...@X.B.F.P@@..B.F.@@@@@@@@@",
    };
    build_world_table();
    for (int n = 1; n <= 4; ++n) EXPECT_STREQ(game.world_table[n], given[n - 1]) << "world " << n;
    // World 34 is stored first.
    EXPECT_EQ(game.world_table[34], world_strings[0]);
    for (int n = 1; n <= world_count; ++n) {
        const char* s = game.world_table[n];
        int width = s[0] - 32, height = s[1] - 32;
        EXPECT_LE(width * height, 320) << "world " << n;
        EXPECT_EQ(std::strlen(s), static_cast<std::size_t>(2 + width * height)) << "world " << n;
    }
}
