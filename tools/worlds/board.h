// A world's cells in play, as the world tool moves them: one step at a time
// with the game's own move rules.
#pragma once

#include <cstdint>
#include <string>

#include "tools/worlds/world_file.h"
#include "world/rules.h"

struct Board {
    int width = 0;
    int height = 0;
    std::string cells;  // the grid, the start "P" already turned to floor
    int player = 0;     // the player's cell index
};

// The board at the world's start (the first "P" is the player's cell).
Board start_board(const WorldFile& world);

// One move in a direction code (2, 4, 8 or 16) as the game makes it: a walk,
// a step onto an exit, a push onto floor or into a hole (a pushed sliding box
// then runs on), or nothing. Returns what happened.
MoveKind apply_move(Board& board, uint16_t direction);

// The direction code of a move letter R, L, D or U; 0 for any other.
uint16_t direction_of(char letter);
char letter_of(uint16_t direction);

constexpr uint16_t all_directions[4] = {direction_right, direction_left, direction_down, direction_up};
