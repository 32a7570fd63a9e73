// The worlds, one row of cells per line. The first line of each world holds
// its width and height plus 32 as characters ("&&" is 6 x 6).
//
// Cells: @ wall, . floor, P start, B F boxes, I Y sliding boxes, H hole,
// X exit, blank outside the walls.
#include "assets/worlds.h"

// World 1: 6 x 6
constexpr const char world_01[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 2: 5 x 5
constexpr const char world_02[] =
    "%%"
    "@@X@@"
    "@...@"
    "@FFF@"
    "@.P.@"
    "@@@@@";

// World 3: 7 x 6
constexpr const char world_03[] =
    "'&"
    "@@@@@@@"
    "@..B.F@"
    "@PF.B.@"
    "@..B.FX"
    "@.F.B.@"
    "@@@@@@@";

// World 4: 8 x 5
constexpr const char world_04[] =
    "(%"
    "@@@@@@@@"
    "@B.F...@"
    "X.B.F.P@"
    "@..B.F.@"
    "@@@@@@@@";

// World 5: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_05[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 6: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_06[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 7: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_07[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 8: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_08[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 9: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_09[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 10: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_10[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 11: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_11[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 12: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_12[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 13: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_13[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 14: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_14[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 15: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_15[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 16: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_16[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 17: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_17[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 18: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_18[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 19: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_19[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 20: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_20[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 21: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_21[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 22: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_22[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 23: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_23[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 24: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_24[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 25: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_25[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 26: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_26[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 27: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_27[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 28: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_28[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 29: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_29[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 30: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_30[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 31: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_31[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 32: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_32[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 33: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_33[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

// World 34: 6 x 6 (to be designed; stands in as world 1)
constexpr const char world_34[] =
    "&&"
    " @@@@@"
    " @...@"
    "@@.@.@"
    "@.B.B@"
    "@P@..@"
    "@@@X@@";

const std::array<const char*, world_count> world_strings{
    world_34,
    world_33,
    world_32,
    world_31,
    world_30,
    world_29,
    world_28,
    world_27,
    world_26,
    world_25,
    world_24,
    world_23,
    world_22,
    world_21,
    world_20,
    world_19,
    world_18,
    world_17,
    world_16,
    world_15,
    world_14,
    world_13,
    world_12,
    world_11,
    world_10,
    world_09,
    world_08,
    world_07,
    world_06,
    world_05,
    world_04,
    world_03,
    world_02,
    world_01,
};
