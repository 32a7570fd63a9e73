// The world checker's rules.
#include "tools/worlds/world_check.h"

#include <string_view>

#include "tools/worlds/world_table.h"

static std::string at_cell(int row, int col)
{
    return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

// Where the game shows a world: centred on the 320 x 256 screen, its left
// edge at 160 - 8 x width and its top at 128 - 8 x height, 16 pixels a cell.
constexpr int screen_width = 320;
constexpr int screen_height = 256;
constexpr int cell_pixels = 16;

// The texts cheered at an exit are 6, 7 or 8 characters long. With (x, y)
// the player's top-left pixel on the exit cell, a text of L characters
// stands on a box from x + 8 - 4 L to x + 8 + 4 L, in the rows y - 8 to
// y - 1, and the drawing of texts does not clip: the whole box must lie on
// the screen for every exit.
constexpr int shortest_exclamation = 6;
constexpr int longest_exclamation = 8;

// Each exit whose exclamation box leaves the screen, as a broken rule.
static std::vector<std::string> misplaced_exits(const WorldFile& world)
{
    std::vector<std::string> rules;
    const int left_edge = screen_width / 2 - world.width * cell_pixels / 2;
    const int top_edge = screen_height / 2 - world.height * cell_pixels / 2;
    for (int r = 0; r < world.height; ++r)
        for (int c = 0; c < world.width; ++c) {
            if (world.at(r, c) != 'X') continue;
            const int x = left_edge + c * cell_pixels;
            const int y = top_edge + r * cell_pixels;
            for (int length = shortest_exclamation; length <= longest_exclamation; ++length) {
                const int box_left = x + 8 - 4 * length;
                const int box_right = x + 8 + 4 * length;
                if (box_left >= 0 && box_right < screen_width && y - 8 >= 0 && y - 1 < screen_height) continue;
                rules.push_back("the exit at " + at_cell(r, c) + " puts the exclamation box of a text of " +
                                std::to_string(length) + " characters at x " + std::to_string(box_left) + " to " +
                                std::to_string(box_right) + ", y " + std::to_string(y - 8) + " to " +
                                std::to_string(y - 1) + ", off the 320 x 256 screen");
                break;  // the longer texts' boxes hold the shorter one's
            }
        }
    return rules;
}

static int count_of(const WorldFile& world, char c)
{
    int n = 0;
    for (const std::string& row : world.rows)
        for (char cell : row) n += cell == c;
    return n;
}

// Cells the player or a box might ever stand on: the flood from the start
// goes through everything but walls, exits and blanks.
static bool inside(char c)
{
    return c != '@' && c != 'X' && c != ' ';
}

std::vector<std::string> check_world(const WorldFile& world)
{
    std::vector<std::string> broken;
    const std::string name = "world " + std::to_string(world.number);
    auto report = [&](const std::string& rule) { broken.push_back(name + ": " + rule); };

    if (world.number < 1 || world.number > world_count) {
        report("the file name " + world.path + " does not give a world number from 1 to 34 (world_NN.txt)");
        return broken;
    }
    if (world.title_number != world.number)
        report("the first comment must be \"# World " + std::to_string(world.number) + ": <title>\"");
    if (world.idea.empty()) report("a \"# idea: ...\" comment is missing");

    const WorldShape& shape = world_shapes[world.number - 1];
    if (world.width != shape.width || world.height != shape.height)
        report("the size is " + std::to_string(world.width) + " x " + std::to_string(world.height) +
               ", the world table says " + std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const std::pair<char, int> counts[] = {{'B', shape.b}, {'F', shape.f}, {'I', shape.i},
                                           {'Y', shape.y}, {'H', shape.h}, {'X', shape.x}};
    for (auto [c, wanted] : counts) {
        int have = count_of(world, c);
        if (have != wanted)
            report(std::to_string(have) + " \"" + c + "\" cells, the world table says " + std::to_string(wanted));
    }

    for (const std::string& rule : misplaced_exits(world)) report(rule);

    std::vector<std::string> invariants = check_invariants(world);
    broken.insert(broken.end(), invariants.begin(), invariants.end());
    return broken;
}

std::vector<std::string> check_invariants(const WorldFile& world)
{
    std::vector<std::string> broken;
    const std::string name = "world " + std::to_string(world.number);
    auto report = [&](const std::string& rule) { broken.push_back(name + ": " + rule); };

    constexpr std::string_view allowed = "@.PBFIYHX ";
    for (int r = 0; r < world.height; ++r)
        for (int c = 0; c < world.width; ++c)
            if (allowed.find(world.at(r, c)) == std::string_view::npos)
                report("\"" + std::string(1, world.at(r, c)) + "\" at " + at_cell(r, c) +
                       " is not a cell character of a world");

    const int starts = count_of(world, 'P');
    if (starts != 1) report(std::to_string(starts) + " \"P\" cells, exactly one start is needed");
    if (count_of(world, 'X') == 0) report("no exit \"X\", at least one is needed");

    for (int r = 0; r < world.height; ++r)
        for (int c = 0; c < world.width; ++c) {
            bool edge = r == 0 || c == 0 || r == world.height - 1 || c == world.width - 1;
            if (edge && inside(world.at(r, c)))
                report("\"" + std::string(1, world.at(r, c)) + "\" at " + at_cell(r, c) +
                       " lies on the edge, where only \"@\", \"X\" and blank may stand");
        }

    if (starts < 1) return broken;
    // The region around the start: closed by walls and blanks, opened by exits only.
    std::vector<bool> region(world.width * world.height, false);
    std::vector<int> todo;
    const std::string cells = world.cells();
    const int start = static_cast<int>(cells.find('P'));
    region[start] = true;
    todo.push_back(start);
    bool open_reported = false;
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        int r = i / world.width, c = i % world.width;
        if ((r == 0 || c == 0 || r == world.height - 1 || c == world.width - 1) && !open_reported) {
            report("the region around the start is open at " + at_cell(r, c));
            open_reported = true;
            continue;
        }
        const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (auto [dr, dc] : steps) {
            int nr = r + dr, nc = c + dc;
            if (nr < 0 || nc < 0 || nr >= world.height || nc >= world.width) continue;
            int j = nr * world.width + nc;
            if (!region[j] && inside(cells[j])) {
                region[j] = true;
                todo.push_back(j);
            }
        }
    }
    for (int r = 0; r < world.height; ++r)
        for (int c = 0; c < world.width; ++c) {
            if (world.at(r, c) != 'X') continue;
            bool opening = false;
            const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
            for (auto [dr, dc] : steps) {
                int nr = r + dr, nc = c + dc;
                if (nr >= 0 && nc >= 0 && nr < world.height && nc < world.width && region[nr * world.width + nc])
                    opening = true;
            }
            if (!opening) report("the exit at " + at_cell(r, c) + " does not open the region around the start");
        }
    for (int r = 0; r < world.height; ++r)
        for (int c = 0; c < world.width; ++c) {
            char ch = world.at(r, c);
            if (inside(ch) && !region[r * world.width + c])
                report("\"" + std::string(1, ch) + "\" at " + at_cell(r, c) +
                       " lies outside the region around the start");
        }
    return broken;
}
