// Number fields: decimal numbers of a fixed count of digits with leading
// zeros, written into the shared game.number_buffer and drawn from there.
#pragma once

#include <cstdint>

// Writes `value` as `digits` (1, 3 or 4) decimal digits into the first
// characters of game.number_buffer. A value too wide for the field shows as
// all nines rather than as the glyphs that follow '9'.
void write_number_field(uint32_t value, int digits);

// Writes the field and draws it at (x, y) in a palette colour.
void draw_number_field(int32_t x, int32_t y, uint32_t value, int digits, uint8_t colour);

struct HudField;

// Redraws a counter's field on the bottom line, the column right of it
// cleared too, display included.
void redraw_counter(const HudField& field, uint16_t value);
