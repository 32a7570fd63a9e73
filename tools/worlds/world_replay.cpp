// Replaying move strings through the world tool's board.
#include "tools/worlds/world_replay.h"

#include <filesystem>
#include <fstream>

// Checks a move string by playing it on a copy of the starting board, and finds and loads the
// stored strings. The replay stops at the first bad move with an error, keeping the counts of the
// moves made before it. Moves left over after an exit also set the error while reached_exit stays
// true, so only an empty error marks a clean way out.
ReplayResult replay_moves(const Board& start, std::string_view moves)
{
    ReplayResult result;
    Board board = start;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string where = "move " + std::to_string(i + 1) + " (" + moves[i] + ")";
        if (result.reached_exit) {
            result.error = "the moves go on after the exit, from " + where;
            return result;
        }
        uint16_t direction = direction_of(moves[i]);
        if (direction == direction_none) {
            result.error = where + " is not one of R, L, D, U";
            return result;
        }
        MoveKind kind = move_on_board(board, direction).kind;
        if (kind == MoveKind::blocked) {
            result.error = where + " is blocked";
            return result;
        }
        ++result.moves;
        // A push also counts as a move, so pushes never exceed moves.
        if (kind == MoveKind::push_onto_floor || kind == MoveKind::push_into_hole) ++result.pushes;
        if (kind == MoveKind::exit) result.reached_exit = true;
    }
    if (!result.reached_exit) result.error = "the moves end without reaching an exit";
    return result;
}

bool read_solution_file(const std::string& path, std::string& moves, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    // An empty file leaves the line empty and still succeeds, with no moves.
    std::getline(in, line);
    moves.clear();
    for (char c : line)
        if (c != ' ' && c != '\r' && c != '\t') moves += c;
    return true;
}

// Pads to two digits: 7 gives "world_07.txt", 12 gives "world_12.txt".
std::string solution_file_path(const std::string& dir, int number)
{
    const std::string name = (number < 10 ? "world_0" : "world_") + std::to_string(number) + ".txt";
    return (std::filesystem::path(dir) / name).string();
}
