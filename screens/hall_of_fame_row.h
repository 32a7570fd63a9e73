// The text of a Hall of Fame row and the decimal texts of the game-over
// totals, built apart from the drawing so that their cells can be checked.
#pragma once

#include <array>
#include <cstdint>

#include "shell/base/hall_of_fame_entry.h"

// The palette colour of each entry's row; entry 0 is never shown.
inline constexpr std::array<uint16_t, 10> row_colours{1, 1, 4, 13, 26, 29, 19, 18, 2, 30};

// The characters of a name before its NUL; a name without one (a damaged
// save file) ends with its 12-byte field.
int hall_of_fame_name_length(const HallOfFameEntry& entry);

// Copies a name up to and including its NUL, never past the 12-byte field.
// The bytes after the NUL in the destination keep what they held.
void copy_hall_of_fame_name(std::array<char, 12>& to, const std::array<char, 12>& from);

// Writes `value` in decimal without leading zeros; returns the count of digits (1..10).
int write_decimal(char* text, uint32_t value);

// A row as drawn from x = 32, 32 cells of 8 pixels up to x 287, the end of
// the row's black box: rank digit, dot, gap, name with dots (10 cells),
// world and two dots (5), pushes right-aligned after dots (6), two dots,
// moves likewise (6). Every group keeps its cells whatever the record holds:
// a name of 11 or 12 characters (from a save file) is cut after its tenth,
// and a count of more than six digits shows as 999999, as a world above 999
// shows as 999, never as its last digits.
constexpr int hall_of_fame_row_cells = 32;
using HallOfFameRow = std::array<char, hall_of_fame_row_cells>;

// The row of entry `rank` (1..9). Its world goes through the shared number
// field.
HallOfFameRow hall_of_fame_row(int rank, const HallOfFameEntry& entry);
