// A world's cells in play, as the world tool moves them: one step at a time
// by the game's own move rule.
#pragma once

#include <cstdint>
#include <string>

#include "tools/worlds/move_letters.h"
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

// One move in a direction code (2, 4, 8 or 16) by the game's move rule,
// the player's cell carried along.
inline MoveOutcome move_on_board(Board& board, uint16_t direction)
{
    const MoveOutcome outcome =
        apply_move(board.cells, static_cast<uint16_t>(board.width), static_cast<uint16_t>(board.player), direction);
    board.player = outcome.player;
    return outcome;
}

// The order in which the solver tries the directions.
constexpr uint16_t all_directions[4] = {direction_right, direction_left, direction_down, direction_up};
