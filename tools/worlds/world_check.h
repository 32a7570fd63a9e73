// The rules every world meets: its size and counts from the world table,
// one start, the allowed cell characters, the closed region around the
// start with exits as its only openings, and exits placed so that the
// exclamation cheered at each stands wholly on the screen.
#pragma once

#include <string>
#include <vector>

#include "tools/worlds/world_file.h"

// Every broken rule of the world, each as "world N: <rule broken>"; empty
// when the world is sound.
std::vector<std::string> check_world(const WorldFile& world);

// The rules that make a world safe to play at all (the cell characters, one
// start, the closed region, an exit), without the size and counts of the
// world table; the solver needs only these.
std::vector<std::string> check_invariants(const WorldFile& world);
