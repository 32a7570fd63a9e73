// The move rules of a world, free of drawing and timing: what a step in a
// direction does, and how a sliding box runs on. The game animates what these
// decide; the world tool's solver, checker and replay move with the very same
// rules.
#pragma once

#include <cstdint>
#include <span>

#include "shell/base/keys.h"

enum class MoveKind : uint8_t {
    blocked,          // nothing happens at all
    walk,             // the player steps onto floor (or a vertical-only cell)
    exit,             // the player steps onto an exit and the world ends
    push_onto_floor,  // the box in front moves one cell onto floor
    push_into_hole,   // the box in front drops into the hole beyond it; both become floor
};

constexpr bool is_box(char cell)
{
    return cell == 'B' || cell == 'F' || cell == 'I' || cell == 'Y';
}
constexpr bool is_sliding_box(char cell)
{
    return cell == 'I' || cell == 'Y';
}
constexpr bool is_vertical(uint16_t direction)
{
    return direction == direction_up || direction == direction_down;
}

// What a grid index gains by one step in a direction (2, 4, 8 or 16).
constexpr int cell_step(uint16_t direction, uint16_t grid_width)
{
    switch (direction) {
    case direction_left: return -1;
    case direction_right: return 1;
    case direction_up: return -static_cast<int>(grid_width);
    default: return grid_width;
    }
}

// The outcome of a step into `next`, with `beyond` the cell behind it (only
// looked at when `next` holds a box).
constexpr MoveKind classify_move(char next, char beyond, uint16_t direction)
{
    switch (next) {
    case '.': return MoveKind::walk;
    case 'C': return is_vertical(direction) ? MoveKind::walk : MoveKind::blocked;
    case 'X': return MoveKind::exit;
    default: break;
    }
    if (!is_box(next)) return MoveKind::blocked;
    if (beyond == '.') return MoveKind::push_onto_floor;
    if (beyond == 'H') return MoveKind::push_into_hole;
    return MoveKind::blocked;
}

enum class SlideStep : uint8_t {
    run_on,  // floor in front: the box moves one more cell
    drop,    // a hole in front: the box fills it and the slide ends
    stop,    // anything else: the box stays where it is
};

// What a running sliding box does with the cell in front of it.
constexpr SlideStep classify_slide(char in_front)
{
    if (in_front == '.') return SlideStep::run_on;
    if (in_front == 'H') return SlideStep::drop;
    return SlideStep::stop;
}

// Everything one move did, for the game to animate and the tools to count.
struct MoveOutcome {
    MoveKind kind = MoveKind::blocked;
    uint16_t player = 0;     // the player's cell afterwards (unchanged when blocked)
    char box = 0;            // the box pushed, 'B', 'F', 'I' or 'Y'; 0 without a push
    uint16_t pushed_to = 0;  // the cell the push moved the box onto, or the hole it filled
    // A sliding box pushed onto floor runs on in the same direction: the cells
    // it runs to are pushed_to + k * cell_step for k = 1 .. slide_cells, and
    // with slide_drops the last of them was a hole that it filled.
    uint16_t slide_cells = 0;
    bool slide_drops = false;
};

// Makes one move of the player standing on cell `player` in direction code
// 2, 4, 8 or 16 and writes its result into `grid` (row-major, `grid_width`
// cells a row): a box pushed, a hole filled, a sliding box's whole run. The
// player's own cell is not marked in the grid. Cells outside the grid count
// as blank, so a world open at its edge stops a move there.
MoveOutcome apply_move(std::span<char> grid, uint16_t grid_width, uint16_t player, uint16_t direction);
