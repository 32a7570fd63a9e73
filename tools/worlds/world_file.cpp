// Reading a world file into rows of cells, and its world string.
#include "tools/worlds/world_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// Turns the text of a world file into a rectangular grid of cells with its title and idea, and
// flattens that grid into strings. Reading from disk only loads the bytes and hands them to the
// parser, which splits lines, sorts comments from rows, drops blank rows at the end, checks the
// limits and pads the rows. Joining the rows relies on that padding: only with equal row lengths
// does the cell at (r, c) land at index r * width + c.
std::string WorldFile::cells() const
{
    std::string all;
    for (const std::string& row : rows) all += row;
    return all;
}

// The NN of ".../world_NN.txt", or 0.
static int number_from_path(const std::string& path)
{
    // The pattern is matched against the bare file name, so directories cannot disturb it. The
    // count of 2 shows that the literal text between the number and the last letter matched too.
    // %d reads decimal despite a leading zero, so "world_08.txt" gives 8.
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int number = 0;
    char tail = 0;
    if (std::sscanf(name.c_str(), "world_%d.tx%c", &number, &tail) == 2 && tail == 't') return number;
    return 0;
}

// Strips spaces only; the parser has already refused tabs and other control characters by the time
// this runs.
static std::string trimmed(std::string_view text)
{
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

// "# World N: title" and "# idea: text"; other comments are free text.
static void read_comment(std::string_view comment, bool first, WorldFile& world)
{
    // Drops the "#" itself, so "#idea:" and "# idea:" read alike. A later idea comment replaces an
    // earlier one.
    std::string body = trimmed(comment.substr(1));
    if (body.rfind("idea:", 0) == 0) {
        world.idea = trimmed(std::string_view(body).substr(5));
        return;
    }
    int number = 0;
    int consumed = 0;
    // %n is not counted in sscanf's result, so a missing colon shows only in `consumed` staying 0.
    // For "World 7: Maze" it becomes 8, and the title is what follows, trimmed.
    if (first && std::sscanf(body.c_str(), "World %d:%n", &number, &consumed) == 1 && consumed > 0) {
        world.title_number = number;
        world.title = trimmed(std::string_view(body).substr(consumed));
    }
}

bool parse_world_file(std::string_view text, const std::string& path, WorldFile& world, std::string& error)
{
    // Starts from a fresh world so that nothing of an earlier parse is left. On failure the caller
    // is left with a partly filled one.
    world = WorldFile{};
    world.path = path;
    world.number = number_from_path(path);
    auto fail = [&](int line, const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    };

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        // Must come before the printable check below, which would otherwise refuse every line of a
        // file with CRLF endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }

    bool seen_comment = false;
    // Holds a count of rows, not a file line: with rows "@@", "", "@@", "" it ends at 3, and the
    // resize below keeps the inner blank row.
    int last_row_line = 0;  // blank lines after the last row are not rows
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int number = static_cast<int>(i) + 1;
        for (std::size_t c = 0; c < line.size(); ++c) {
            unsigned char ch = static_cast<unsigned char>(line[c]);
            if (ch < 32 || ch > 126) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02x", ch);
                return fail(number, "character " + std::string(code) + " in column " + std::to_string(c + 1) +
                                        " is not printable ASCII");
            }
        }
        if (!line.empty() && line[0] == '#') {
            read_comment(line, !seen_comment, world);
            seen_comment = true;
            continue;
        }
        // Empty lines before the first row are ignored; between rows they are rows of blanks.
        if (trimmed(line).empty() && world.rows.empty()) continue;
        world.rows.push_back(line);
        world.row_lines.push_back(number);
        if (!trimmed(line).empty()) last_row_line = static_cast<int>(world.rows.size());
    }
    world.rows.resize(last_row_line);
    world.row_lines.resize(last_row_line);
    if (world.rows.empty()) return fail(static_cast<int>(lines.size()), "the file holds no rows of cells");

    for (std::size_t r = 0; r < world.rows.size(); ++r) {
        // Trailing blanks carry no cells of their own: editors strip them.
        std::size_t length = world.rows[r].find_last_not_of(' ') + 1;
        world.rows[r].resize(length);
        if (static_cast<int>(length) > world_max_width)
            return fail(world.row_lines[r], "the row is " + std::to_string(length) + " cells wide, more than " +
                                                std::to_string(world_max_width));
        // Width is the longest row without its trailing blanks; for a blank row npos + 1 wraps to
        // 0. Leading blanks do count as cells.
        world.width = std::max(world.width, static_cast<int>(length));
    }
    world.height = static_cast<int>(world.rows.size());
    if (world.height > world_max_height)
        return fail(world.row_lines[world_max_height], "the world has " + std::to_string(world.height) +
                                                           " rows, more than " + std::to_string(world_max_height));
    if (world.width * world.height > world_max_cells)
        return fail(world.row_lines.back(), "the world has " + std::to_string(world.width) + " x " +
                                                std::to_string(world.height) + " = " +
                                                std::to_string(world.width * world.height) + " cells, more than " +
                                                std::to_string(world_max_cells));
    // Has to wait until the loop above has seen every row, since the last one may be the widest.
    for (std::string& row : world.rows) row.resize(world.width, ' ');
    return true;
}

bool read_world_file(const std::string& path, WorldFile& world, std::string& error)
{
    // Binary mode passes the bytes on unchanged; the parser deals with line endings itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_world_file(text.str(), path, world, error);
}

// The limits keep both size characters printable: 20 x 15 gives codes 52 and 47, "4" and "/".
std::string world_string(const WorldFile& world)
{
    std::string s;
    s += static_cast<char>(world.width + 32);
    s += static_cast<char>(world.height + 32);
    return s + world.cells();
}
