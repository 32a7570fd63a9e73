// The move rule: what one step of the player does to the world's cells.
#include "world/rules.h"

// Decides one step from the cell in front and, behind a box, the cell beyond, then writes the
// whole result into the grid at once. A blocked step, a walk or an exit returns before any write.
// A push moves the box or fills the hole, and a sliding box on floor then runs on until something
// stops it or a hole takes it.
MoveOutcome apply_move(std::span<char> grid, uint16_t grid_width, uint16_t player, uint16_t direction)
{
    const int size = static_cast<int>(grid.size());
    auto cell = [&](int i) { return i >= 0 && i < size ? grid[static_cast<std::size_t>(i)] : ' '; };
    // Needs no range check: only cells already read as box, floor or hole are written, and outside
    // cells read as blank.
    auto set = [&](int i, char c) { grid[static_cast<std::size_t>(i)] = c; };

    const int step = cell_step(direction, grid_width);
    const int next = player + step;
    const int beyond = next + step;
    const char in_front = cell(next);
    // The cell beyond matters only behind a box.
    MoveOutcome outcome;
    outcome.kind = classify_move(in_front, is_box(in_front) ? cell(beyond) : '.', direction);
    outcome.player = player;
    if (outcome.kind == MoveKind::blocked) return outcome;
    outcome.player = static_cast<uint16_t>(next);
    if (outcome.kind == MoveKind::walk || outcome.kind == MoveKind::exit) return outcome;

    outcome.box = in_front;
    outcome.pushed_to = static_cast<uint16_t>(beyond);
    set(next, '.');
    if (outcome.kind == MoveKind::push_into_hole) {
        set(beyond, '.');
        return outcome;
    }
    set(beyond, in_front);
    if (!is_sliding_box(in_front)) return outcome;

    // With 'Y' pushed right onto cell 5, floor at 6 and a hole at 7, slide_cells becomes 2 and all
    // three cells end as floor.
    for (int at = beyond;; at += step) {
        const SlideStep slide = classify_slide(cell(at + step));
        if (slide == SlideStep::stop) break;
        set(at, '.');
        set(at + step, slide == SlideStep::run_on ? in_front : '.');
        ++outcome.slide_cells;
        if (slide == SlideStep::drop) {
            outcome.slide_drops = true;
            break;
        }
    }
    return outcome;
}
