// The stored shortest solutions of the worlds, tests/world_solutions/world_NN.txt.
#pragma once

#include <string>

// World `world`'s solution as a move string of R, L, D and U; empty when the
// file is missing.
std::string solution_of(int world);
