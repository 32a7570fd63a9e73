// Where a world's screen shows its number and its counters: the world's
// number at the top, the moves, pushes and lives on the bottom line. Start
// of a world, every counted move and push, and game over all draw here.
#pragma once

#include <cstdint>
#include <string_view>

struct HudField {
    std::string_view label;
    int32_t label_x;
    int32_t value_x;  // the first digit
    int32_t baseline;
    int digits;
    uint8_t colour;
};

inline constexpr HudField hud_world{"World ", 115, 163, 6, 3, 13};
inline constexpr HudField hud_moves{"Moves", 29, 77, 255, 4, 11};
inline constexpr HudField hud_pushes{"Pushes", 125, 181, 255, 4, 9};
inline constexpr HudField hud_lives{"Lives", 229, 277, 255, 3, 21};

// The top row of the bottom line's cleared fields: a row above the glyphs.
inline constexpr int32_t hud_field_top = 248;
