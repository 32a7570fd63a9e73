// Tests of the world tool: reading world files, the checker's rules, replays
// and the solver on small worlds with known answers.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <set>

#include "tools/worlds/world_check.h"
#include "tools/worlds/world_file.h"
#include "tools/worlds/world_replay.h"
#include "tools/worlds/world_solver.h"

namespace {

std::string lines(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows) text += std::string(row) + "\n";
    return text;
}

WorldFile parsed(const std::string& text, const std::string& path = "world_01.txt")
{
    WorldFile world;
    std::string error;
    EXPECT_TRUE(parse_world_file(text, path, world, error)) << error;
    return world;
}

Board board_of(std::initializer_list<const char*> rows)
{
    return start_board(parsed(lines(rows)));
}

bool contains(const std::vector<std::string>& messages, const std::string& part)
{
    for (const std::string& m : messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

TEST(WorldFile, GivenWorldsGiveTheirStrings)
{
    const std::map<int, std::string> expected = {
        {1, "&& @@@@@ @...@@@.@.@@.B.B@@P@..@@@@X@@"},
        {2, "%%@@X@@@...@@FFF@@.P.@@@@@@"},
        {3, "'&@@@@@@@@..B.F@@PF.B.@@..B.FX@.F.B.@@@@@@@@"},
        {4, "(%@@@@@@@@@B.F...@X.B.F.P@@..B.F.@@@@@@@@@"},
    };
    for (const auto& [n, string] : expected) {
        WorldFile world;
        std::string error;
        std::string path = std::string(PELLMORA_SOURCE_DIR) + "/assets/worlds/world_0" + std::to_string(n) + ".txt";
        ASSERT_TRUE(read_world_file(path, world, error)) << error;
        EXPECT_EQ(world_string(world), string) << "world " << n;
        EXPECT_EQ(world.number, n);
        EXPECT_TRUE(check_world(world).empty()) << check_world(world).front();
    }
}

TEST(WorldFile, CommentsPaddingAndLineEnds)
{
    WorldFile world = parsed("# World 7: Seven Seas\r\n# idea: sail\r\n\r\n @@@\r\n@P.X\r\n @@   \r\n\r\n");
    EXPECT_EQ(world.title_number, 7);
    EXPECT_EQ(world.title, "Seven Seas");
    EXPECT_EQ(world.idea, "sail");
    EXPECT_EQ(world.width, 4);
    EXPECT_EQ(world.height, 3);
    EXPECT_EQ(world.cells(), " @@@@P.X @@ ");
    EXPECT_EQ(world.row_lines, (std::vector<int>{4, 5, 6}));
}

TEST(WorldFile, MalformedFilesNameTheFileAndLine)
{
    const std::string wide(21, '@');
    std::string tall;
    for (int r = 0; r < 16; ++r) tall += "@@@\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"# World 1: nothing\n\n", "w.txt:2: the file holds no rows"},
        {"# World 1: wide\n@@@\n" + wide + "\n", "w.txt:3: the row is 21 cells wide, more than 20"},
        {"# World 1: tall\n" + tall, "w.txt:17: the world has 16 rows, more than 15"},
        {"@@@\n@P\tX\n", "w.txt:2: character 0x09 in column 3 is not printable ASCII"},
        {"@@@\n@P\xc3\xa9X\n", "w.txt:2: character 0xc3 in column 3"},
    };
    for (const auto& c : cases) {
        WorldFile world;
        std::string error;
        EXPECT_FALSE(parse_world_file(c.text, "w.txt", world, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    WorldFile world;
    std::string error;
    EXPECT_FALSE(read_world_file("/nonexistent/world_01.txt", world, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(WorldCheck, EachBrokenRuleIsNamed)
{
    const char* header = "# World 1: t\n# idea: i\n";
    // clang-format off
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        // world 1 is 6 x 6 with 2 "B" and one exit
        {lines({"@@@@@", "@PBX@", "@B..@", "@@@@@"}), "world 1: the size is 5 x 4, the world table says 6 x 6"},
        {lines({" @@@@@", " @...@", "@@.@.@", "@.B.F@", "@P@..@", "@@@X@@"}), "world 1: 1 \"B\" cells, the world table says 2"},
        {lines({" @@@@@", " @...@", "@@.@.@", "@.B.B@", "@P@.P@", "@@@X@@"}), "world 1: 2 \"P\" cells, exactly one"},
        {lines({" @@@@@", " @...@", "@@.@.@", "@.B.B@", "@.@..@", "@@@X@@"}), "world 1: 0 \"P\" cells"},
        {lines({" @@@@@", " @...@", "@@.@.@", "@.B.B@", "@P@..@", "@@@@@@"}), "world 1: no exit"},
        {lines({" @@@@@", " @.Q.@", "@@.@.@", "@.B.B@", "@P@..@", "@@@X@@"}), "\"Q\" at row 1, column 3 is not a cell character"},
        {lines({" @@@@@", " @...@", "@@.@.@", "..B.B@", "@P@..@", "@@@X@@"}), "\".\" at row 3, column 0 lies on the edge"},
        {lines({" @@@@@", " @...@", "@@.@.@", "..B.B@", "@P@..@", "@@@X@@"}), "the region around the start is open at row 3, column 0"},
        {lines({" @@@@@", " @...@", "@@.@.@", "@.B.B@", "@P@..@", "@@@@@X"}), "the exit at row 5, column 5 does not open the region"},
        {lines({" @@@@@", " @.@.@", "@@@@.@", "@.B@B@", "@P@@.@", "@@@X@@"}), "\".\" at row 1, column 2 lies outside the region"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<std::string> broken = check_world(parsed(header + c.text));
        EXPECT_TRUE(contains(broken, c.message)) << c.message << "\n  got: " << (broken.empty() ? "" : broken[0]);
    }

    const std::string world_1 = lines({" @@@@@", " @...@", "@@.@.@", "@.B.B@", "@P@..@", "@@@X@@"});
    EXPECT_TRUE(check_world(parsed(header + world_1)).empty());
    EXPECT_TRUE(contains(check_world(parsed("# World 2: t\n# idea: i\n" + world_1)),
                         "the first comment must be \"# World 1: <title>\""));
    EXPECT_TRUE(contains(check_world(parsed("# World 1: t\n" + world_1)), "\"# idea: ...\" comment is missing"));
    EXPECT_TRUE(contains(check_world(parsed(header + world_1, "level.txt")), "does not give a world number"));
}

TEST(WorldCheck, TheExclamationAtEveryExitStandsOnTheScreen)
{
    // A room three rows high with the exit on its edge; the world is centred
    // on the 320-pixel screen, so its left edge is at 160 - 8 x width.
    const struct {
        int width, row, col;
        std::string message;  // empty: the exclamation fits
    } cases[] = {
        {17, 1, 0, ""},  // x 24: an 8-character box from 0 to 64
        {17, 1, 16, "row 1, column 16 puts the exclamation box of a text of 8 characters at x 256 to 320"},
        {16, 1, 15, ""},
        {19, 1, 0, "row 1, column 0 puts the exclamation box of a text of 6 characters at x -8 to 40"},
        {20, 0, 1, "row 0, column 1 puts the exclamation box of a text of 7 characters at x -4 to 52, y 96 to 103"},
        {20, 0, 2, ""},
        {20, 2, 17, ""},  // x 272: up to 312
        {20, 2, 18, "row 2, column 18 puts the exclamation box of a text of 6 characters at x 272 to 320"},
        {18, 1, 17, "row 1, column 17 puts the exclamation box of a text of 6 characters at x 272 to 320"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows = {std::string(c.width, '@'), "@P" + std::string(c.width - 3, '.') + "@",
                                         std::string(c.width, '@')};
        rows[c.row][c.col] = 'X';
        std::string text = "# World 1: t\n# idea: i\n";
        for (const std::string& row : rows) text += row + "\n";
        std::string found;
        for (const std::string& broken : check_world(parsed(text)))
            if (broken.find("exclamation") != std::string::npos) found += broken;
        if (c.message.empty()) {
            EXPECT_EQ(found, "") << c.width << " wide, exit at " << c.row << "," << c.col;
        } else {
            EXPECT_NE(found.find(c.message), std::string::npos) << c.message << "\n  got: " << found;
        }
    }
}

TEST(Replay, CleanWaysOutAndFaults)
{
    const Board board = board_of({"@@@@@@", "@PBHX@", "@@@@@@"});
    ReplayResult clean = replay_moves(board, "RRR");
    EXPECT_EQ(clean.error, "");
    EXPECT_TRUE(clean.reached_exit);
    EXPECT_EQ(clean.moves, 3);
    EXPECT_EQ(clean.pushes, 1);

    const struct {
        const char* moves;
        const char* error;
    } faults[] = {
        {"RRRL", "the moves go on after the exit, from move 4 (L)"},
        {"RRX", "move 3 (X) is not one of R, L, D, U"},
        {"U", "move 1 (U) is blocked"},
        {"RR", "the moves end without reaching an exit"},
        {"", "the moves end without reaching an exit"},
    };
    for (const auto& f : faults) EXPECT_EQ(replay_moves(board, f.moves).error, f.error) << f.moves;
}

TEST(Moves, PushesSlidesAndHoles)
{
    // One row of a world before and after the moves, "P" standing for the player.
    const struct {
        const char* before;
        const char* moves;
        const char* after;
    } cases[] = {
        {"@PB...X@", "R", "@.PB..X@"},    // a box moves one cell
        {"@PI...X@", "R", "@.P..IX@"},    // a sliding box runs on to the exit
        {"@PI.H.X@", "R", "@.P...X@"},    // and drops into the first hole
        {"@PYF..X@", "R", "@PYF..X@"},    // a box cannot push the box in front
        {"@PYHH.X@", "R", "@.P.H.X@"},    // pushed into a hole, it fills that one
        {"@.PI.@X@", "R", "@..PI@X@"},    // a wall after one cell: one cell only
        {"@PBHI.X@", "RRR", "@...PIX@"},  // a filled hole is floor for walks and pushes
        {"@PH..X@@", "R", "@PH..X@@"},    // a hole bars the player
    };
    for (const auto& c : cases) {
        const std::string wall(8, '@');
        Board board = board_of({wall.c_str(), c.before, wall.c_str()});
        for (const char* m = c.moves; *m; ++m) move_on_board(board, direction_of(*m));
        std::string row = board.cells.substr(8, 8);
        row[board.player - 8] = 'P';
        EXPECT_EQ(row, c.after) << c.before << " " << c.moves;
    }
}

struct Known {
    std::initializer_list<const char*> rows;
    int pushes, moves;
};

TEST(Solver, SmallWorldsWithKnownAnswers)
{
    const Known cases[] = {
        // a walk, no push needed
        {{"@@@@@", "@P.X@", "@@@@@"}, 0, 2},
        // one box into the hole, then over it
        {{"@@@@@@", "@PBHX@", "@@@@@@"}, 1, 3},
        // a sliding box fills the far hole with one push; a box needs four
        {{"@@@@@@@@@", "@PI...H.X", "@@@@@@@@@"}, 1, 7},
        {{"@@@@@@@@@", "@PB...H.X", "@@@@@@@@@"}, 4, 7},
        // the slider runs past the passage to the hole unless the box stops it
        // there (3 pushes); the box alone takes 4 pushes to fill the hole
        {{"@@@@X@@@", "@@@@H@@@", "@@@@.@@@", "@.I....@", "@....B@@", "@P....@@", "@@@@@@@@"}, 3, 18},
        // fewer pushes beat fewer moves: the long way round needs no push
        {{"@@@@@@@", "@.....@", "@.@@@.@", "@PBH.X@", "@@@@@@@"}, 0, 8},
    };
    for (const Known& c : cases) {
        Board board = board_of(c.rows);
        SolveResult r = solve_board(board, SolveLimits{});
        ASSERT_EQ(r.outcome, SolveOutcome::solved) << *(c.rows.begin() + 1);
        EXPECT_EQ(r.pushes, c.pushes) << r.solution;
        EXPECT_EQ(r.moves, c.moves) << r.solution;
        ReplayResult replay = replay_moves(board, r.solution);
        EXPECT_EQ(replay.error, "") << r.solution;
        EXPECT_EQ(replay.pushes, r.pushes);
        EXPECT_EQ(replay.moves, r.moves);
    }
}

TEST(Solver, NoWayOutAndTheBudget)
{
    // two holes, one box: no way out
    SolveResult none = solve_board(board_of({"@@@@@@@", "@PBHHX@", "@@@@@@@"}), SolveLimits{});
    EXPECT_EQ(none.outcome, SolveOutcome::unsolvable);
    // the box in the corner can never fill the hole
    EXPECT_EQ(pushes_still_needed(board_of({"@@@@@@", "@B.HX@", "@P.@@@", "@@@@@@"})), -1);
    // but one that can still move might
    EXPECT_EQ(pushes_still_needed(board_of({"@@@@@@", "@.B.HX", "@P..@@", "@@@@@@"})), 1);
    // boxes frozen against each other and the wall are walls too
    EXPECT_EQ(pushes_still_needed(board_of({"@@@@@@", "@BB.@@", "@BBP.X", "@@@@@@"})), 0);
    EXPECT_EQ(pushes_still_needed(board_of({"@@@@@@", "@BB@@@", "@BBPHX", "@@@@@@"})), -1);

    SolveLimits none_at_all;
    none_at_all.seconds = 0;
    SolveResult cut = solve_board(board_of({"@@@@@@@", "@P.BHX@", "@@@@@@@"}), none_at_all);
    EXPECT_EQ(cut.outcome, SolveOutcome::out_of_time);
    EXPECT_EQ(cut.pushes_bound, 1);  // the hole in the way needs a push
}

// An independent search for the same aim: every single move is an edge
// costing (push ? 1 : 0, 1), and the cheapest way to a step onto an exit wins.
std::pair<int, int> cheapest_by_single_moves(const Board& start)
{
    using Cost = std::pair<int, int>;
    using Item = std::pair<Cost, std::pair<std::string, int>>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> todo;
    std::set<std::pair<std::string, int>> done;
    todo.push({{0, 0}, {start.cells, start.player}});
    while (!todo.empty()) {
        auto [cost, state] = todo.top();
        todo.pop();
        if (!done.insert(state).second) continue;
        for (uint16_t direction : all_directions) {
            Board board{start.width, start.height, state.first, state.second};
            MoveKind kind = move_on_board(board, direction).kind;
            if (kind == MoveKind::blocked) continue;
            bool push = kind == MoveKind::push_onto_floor || kind == MoveKind::push_into_hole;
            Cost next{cost.first + push, cost.second + 1};
            if (kind == MoveKind::exit) {
                todo.push({next, {"exit", 0}});
                continue;
            }
            for (char& c : board.cells) c = c == 'F' ? 'B' : c == 'Y' ? 'I' : c;
            todo.push({next, {board.cells, board.player}});
        }
        if (state.first == "exit") return cost;
    }
    return {-1, -1};
}

TEST(Solver, AgreesWithASearchOverSingleMovesOnRandomWorlds)
{
    std::mt19937 random(20240611);
    int solved = 0, unsolvable = 0;
    for (int round = 0; round < 300; ++round) {
        // A 7 x 6 room with walls, boxes, sliding boxes, holes and one exit on the edge.
        std::vector<std::string> rows(6, std::string(7, '@'));
        const char pool[] = "......@BFIYHH";
        for (int r = 1; r < 5; ++r)
            for (int c = 1; c < 6; ++c) rows[r][c] = pool[random() % (sizeof pool - 1)];
        rows[1 + random() % 4][1 + random() % 5] = 'P';
        rows[1 + random() % 4][6] = 'X';
        std::string text;
        for (const std::string& row : rows) text += row + "\n";
        WorldFile world = parsed(text);
        Board board = start_board(world);
        std::pair<int, int> expected = cheapest_by_single_moves(board);
        SolveResult r = solve_board(board, SolveLimits{});
        if (expected.first < 0) {
            EXPECT_EQ(r.outcome, SolveOutcome::unsolvable) << text;
            ++unsolvable;
            continue;
        }
        ++solved;
        ASSERT_EQ(r.outcome, SolveOutcome::solved) << text;
        EXPECT_EQ(std::make_pair(r.pushes, r.moves), expected) << text << r.solution;
        ReplayResult replay = replay_moves(board, r.solution);
        EXPECT_EQ(replay.error, "") << text << r.solution;
        EXPECT_EQ(std::make_pair(replay.pushes, replay.moves), expected) << text;
    }
    // The rooms must give both kinds of answer for the comparison to mean much.
    EXPECT_GT(solved, 50);
    EXPECT_GT(unsolvable, 20);
}

}  // namespace
