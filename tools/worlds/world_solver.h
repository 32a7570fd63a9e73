// The world solver: the shortest way out of a world, fewest pushes first,
// then fewest moves, found by a search over the game's own move rules.
#pragma once

#include <cstddef>
#include <string>

#include "tools/worlds/board.h"

struct SolveLimits {
    double seconds = 60;                              // wall-clock budget
    std::size_t memory_bytes = std::size_t{1} << 30;  // cap on the stored states
};

enum class SolveOutcome {
    solved,         // `solution` is the shortest in pushes, then moves
    unsolvable,     // no sequence of moves reaches an exit
    out_of_time,    // the budget ran out; `pushes_bound` holds
    out_of_memory,  // the state cap was reached; `pushes_bound` holds
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::out_of_time;
    std::string solution;  // moves R, L, D, U ending on an exit; when solved
    int pushes = 0;        // of the solution
    int moves = 0;
    int pushes_bound = 0;  // proven: no way out takes fewer pushes
    std::size_t states = 0;
    double seconds = 0;
};

SolveResult solve_board(const Board& start, const SolveLimits& limits);

// A lower bound on the pushes still needed from this board, or -1 when no
// exit can be reached any more: every hole on the way to an exit needs a
// box of its own, and boxes that can never move again are walls.
int pushes_still_needed(const Board& board);

const char* outcome_name(SolveOutcome outcome);
