// Reading the stored solutions through the world tool's own reader.
#include "harness/solutions.h"

#include "tools/worlds/world_replay.h"

std::string solution_of(int world)
{
    // The checkout may lie at any depth: the path is never cut to a buffer's size.
    const std::string dir = std::string(PELLMORA_SOURCE_DIR) + "/tests/world_solutions";
    std::string moves, error;
    if (!read_solution_file(solution_file_path(dir, world), moves, error)) return "";
    return moves;
}
