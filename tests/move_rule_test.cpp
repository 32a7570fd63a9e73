// The move rule on its own: what one move does to the cells and what it
// reports, for every kind of outcome, every direction and every box kind,
// with no drawing and no waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/base/keys.h"
#include "tools/worlds/move_letters.h"
#include "world/rules.h"

namespace {

constexpr uint16_t directions[] = {direction_right, direction_left, direction_down, direction_up};

// A 15 x 15 grid of walls; a line of cells is laid from the middle outwards
// in a direction, its first cell the player's.
constexpr int side = 15;
constexpr int middle = side / 2 * side + side / 2;

int cell_along(uint16_t direction, int k)
{
    return middle + k * cell_step(direction, side);
}

std::string grid_with_line(uint16_t direction, const std::string& line)
{
    std::string grid(side * side, '@');
    for (int k = 0; k < static_cast<int>(line.size()); ++k) grid[cell_along(direction, k)] = line[k];
    grid[middle] = '.';  // the player's cell holds floor
    return grid;
}

std::string line_of(const std::string& grid, uint16_t direction, std::size_t length)
{
    std::string line;
    for (int k = 0; k < static_cast<int>(length); ++k) line += grid[cell_along(direction, k)];
    return line;
}

struct RuleCase {
    std::string before;  // the line from the player's cell ("P") on
    std::string after;   // the same cells afterwards
    int player;          // where the player stands afterwards, counted along the line
    MoveKind kind;
    int slide_cells;
    bool slide_drops;
};

constexpr MoveKind blocked = MoveKind::blocked;
constexpr MoveKind walk = MoveKind::walk;
constexpr MoveKind step_out = MoveKind::exit;
constexpr MoveKind push = MoveKind::push_onto_floor;
constexpr MoveKind fill = MoveKind::push_into_hole;

}  // namespace

TEST(MoveRule, EveryOutcomeInEveryDirection)
{
    std::vector<RuleCase> cases{
        {"P.@", "..@", 1, walk, 0, false},
        {"PX@", ".X@", 1, step_out, 0, false},
        // Nothing at all in front of walls, holes, blanks and filled holes.
        {"P@", ".@", 0, blocked, 0, false},
        {"PH.", ".H.", 0, blocked, 0, false},
        {"P .", ". .", 0, blocked, 0, false},
        {"PO.", ".O.", 0, blocked, 0, false},
        {"PL.", ".L.", 0, blocked, 0, false},
        {"PE.", ".E.", 0, blocked, 0, false},
        // Sliding boxes run on over floor and stop at anything else, or fill
        // the first hole in their way.
        {"PI.@", "..I@", 1, push, 0, false},       // a wall right after the push: no run
        {"PY...@", "....Y@", 1, push, 2, false},   // to the wall
        {"PI..H.@", "......@", 1, push, 2, true},  // the hole filled, both cells floor
        {"PI.HH@", "....H@", 1, push, 1, true},    // only the first hole
        {"PY.X", "..YX", 1, push, 0, false},       // an exit stops the run
        {"PI..B@", "...IB@", 1, push, 1, false},   // so does a box
        {"PY..C@", "...YC@", 1, push, 1, false},   // and a vertical-only cell, whatever the direction
        {"PI.O@", "..IO@", 1, push, 0, false},     // and a filled hole
        {"PI. @", "..I @", 1, push, 0, false},     // and a blank
    };
    for (const char box : {'B', 'F', 'I', 'Y'}) {
        const std::string b(1, box);
        // A plain box moves one cell; a sliding one into a hole just fills it.
        if (box == 'B' || box == 'F') cases.push_back({"P" + b + ".@", ".." + b + "@", 1, push, 0, false});
        cases.push_back({"P" + b + "H.", "....", 1, fill, 0, false});
        // Anything but floor or a hole behind a box holds it.
        for (const char beyond : {'@', 'B', 'F', 'I', 'Y', 'X', ' ', 'O', 'L', 'E', 'C'})
            cases.push_back({"P" + b + beyond, "." + b + beyond, 0, blocked, 0, false});
    }

    for (const uint16_t direction : directions) {
        for (const RuleCase& c : cases) {
            const std::string& before = c.before;
            const std::string what = before + " " + letter_of(direction);
            std::string grid = grid_with_line(direction, before);
            const std::string untouched = grid;
            const MoveOutcome outcome = apply_move(grid, side, middle, direction);

            EXPECT_EQ(outcome.kind, c.kind) << what;
            EXPECT_EQ(line_of(grid, direction, before.size()), c.after) << what;
            EXPECT_EQ(outcome.player, cell_along(direction, c.player)) << what;
            const bool pushed = c.kind == push || c.kind == fill;
            EXPECT_EQ(outcome.box, pushed ? before[1] : 0) << what;
            if (pushed) {
                EXPECT_EQ(outcome.pushed_to, cell_along(direction, 2)) << what;
            }
            EXPECT_EQ(outcome.slide_cells, c.slide_cells) << what;
            EXPECT_EQ(outcome.slide_drops, c.slide_drops) << what;
            // Nothing off the line changes.
            std::string rest = grid, rest_before = untouched;
            for (int k = 0; k < static_cast<int>(before.size()); ++k)
                rest[cell_along(direction, k)] = rest_before[cell_along(direction, k)] = '-';
            EXPECT_EQ(rest, rest_before) << what;
        }
    }
}

TEST(MoveRule, AVerticalOnlyCellIsEnteredFromAboveOrBelowOnly)
{
    for (const uint16_t direction : directions) {
        std::string grid = grid_with_line(direction, "PC.");
        const MoveOutcome outcome = apply_move(grid, side, middle, direction);
        const bool vertical = direction == direction_up || direction == direction_down;
        EXPECT_EQ(outcome.kind, vertical ? walk : blocked) << letter_of(direction);
        EXPECT_EQ(outcome.player, vertical ? cell_along(direction, 1) : middle) << letter_of(direction);
        EXPECT_EQ(line_of(grid, direction, 3), ".C.") << letter_of(direction);
    }
}

TEST(MoveRule, TheGridsEdgeStopsAMoveLikeABlank)
{
    // A world open at its edge: nothing is read or written outside the grid.
    // clang-format off
    const struct {
        const char* row;
        uint16_t player;
        uint16_t direction;
        const char* after;
        MoveKind kind;
        int slide_cells;
    } cases[] = {
        {"..I..", 1, direction_right, "....I", push, 1},  // the run stops at the last cell
        {"...B", 2, direction_right, "...B", blocked, 0},  // nothing beyond the box
        {".I", 0, direction_right, ".I", blocked, 0},
        {"I..", 1, direction_left, "I..", blocked, 0},
        {"..", 0, direction_left, "..", blocked, 0},
        {"..", 1, direction_right, "..", blocked, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string row = c.row;
        const MoveOutcome outcome = apply_move(row, static_cast<uint16_t>(row.size()), c.player, c.direction);
        EXPECT_EQ(outcome.kind, c.kind) << c.row << " " << letter_of(c.direction);
        EXPECT_EQ(row, c.after) << c.row << " " << letter_of(c.direction);
        EXPECT_EQ(outcome.slide_cells, c.slide_cells) << c.row;
    }
}
