// The world tool's board at a world's start.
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
