// The 34 worlds as world strings: the width and height plus 32 as two
// characters, then one cell character per cell, top row first.
#pragma once

#include <array>

constexpr int world_count = 34;

// Stored world 34 first, down to world 1 last.
extern const std::array<const char*, world_count> world_strings;
