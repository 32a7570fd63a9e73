// A world file: comment lines, then one line of cells per row. Read by the
// converter that builds the world strings and by the world tool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int world_max_width = 20;
constexpr int world_max_height = 15;
constexpr int world_max_cells = 320;

struct WorldFile {
    std::string path;
    int number = 0;        // from the name world_NN.txt; 0 when the name carries none
    int title_number = 0;  // the N of a first comment "# World N: <title>"; 0 without one
    std::string title;     // the <title> of that comment
    std::string idea;      // the text of a "# idea: ..." comment
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;  // padded with blanks to the width
    std::vector<int> row_lines;     // the file line (from 1) of each row

    char at(int row, int col) const { return rows[row][col]; }
    std::string cells() const;  // all rows joined, top row first
};

// Parses the text of a world file. On a malformed file (no rows, a row or
// column count over the limits, too many cells, a character outside
// printable ASCII) returns false with `error` naming the path and line.
bool parse_world_file(std::string_view text, const std::string& path, WorldFile& world, std::string& error);

// Reads and parses a file; an unreadable file is an error too.
bool read_world_file(const std::string& path, WorldFile& world, std::string& error);

// The world string: width + 32 and height + 32 as characters, then the cells.
std::string world_string(const WorldFile& world);
