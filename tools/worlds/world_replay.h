// Replaying a move string on a world, to check a stored solution.
#pragma once

#include <string>
#include <string_view>

#include "tools/worlds/board.h"

struct ReplayResult {
    bool reached_exit = false;
    int moves = 0;  // moves made, the step onto the exit included
    int pushes = 0;
    std::string error;  // empty when the string is a clean way out
};

// Plays the moves R, L, D, U from the start. A clean way out has no blocked
// move, no other letter, and ends with the step onto an exit.
ReplayResult replay_moves(const Board& start, std::string_view moves);

// The move string of a solution file: its first line, without blanks.
bool read_solution_file(const std::string& path, std::string& moves, std::string& error);

// Where world `number`'s solution is stored in `dir`: DIR/world_NN.txt.
std::string solution_file_path(const std::string& dir, int number);
