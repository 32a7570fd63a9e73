// The world tool's moves, built on the game's move rules.
#include "tools/worlds/board.h"

Board start_board(const WorldFile& world)
{
    Board board;
    board.width = world.width;
    board.height = world.height;
    board.cells = world.cells();
    std::size_t start = board.cells.find('P');
    if (start != std::string::npos) {
        board.cells[start] = '.';
        board.player = static_cast<int>(start);
    }
    return board;
}

MoveKind apply_move(Board& board, uint16_t direction)
{
    const int s = cell_step(direction, static_cast<uint16_t>(board.width));
    const int next = board.player + s;
    const int beyond = next + s;
    const int size = static_cast<int>(board.cells.size());
    // Checked worlds never reach past their edge; a broken one reads blanks there.
    auto cell = [&](int i) { return i >= 0 && i < size ? board.cells[i] : ' '; };
    const char box = cell(next);
    const MoveKind kind = classify_move(box, is_box(box) ? cell(beyond) : '.', direction);
    switch (kind) {
    case MoveKind::blocked: return kind;
    case MoveKind::walk:
    case MoveKind::exit: break;
    case MoveKind::push_into_hole:
        board.cells[next] = '.';
        board.cells[beyond] = '.';
        break;
    case MoveKind::push_onto_floor:
        board.cells[next] = '.';
        board.cells[beyond] = box;
        if (is_sliding_box(box)) {
            int at = beyond;
            for (;;) {
                const int front = at + s;
                const SlideStep step = classify_slide(cell(front));
                if (step == SlideStep::stop) break;
                board.cells[at] = '.';
                board.cells[front] = step == SlideStep::run_on ? box : '.';
                if (step == SlideStep::drop) break;
                at = front;
            }
        }
        break;
    }
    board.player = next;
    return kind;
}

uint16_t direction_of(char letter)
{
    switch (letter) {
    case 'R': return direction_right;
    case 'L': return direction_left;
    case 'D': return direction_down;
    case 'U': return direction_up;
    default: return 0;
    }
}

char letter_of(uint16_t direction)
{
    switch (direction) {
    case direction_right: return 'R';
    case direction_left: return 'L';
    case direction_down: return 'D';
    case direction_up: return 'U';
    default: return '?';
    }
}
