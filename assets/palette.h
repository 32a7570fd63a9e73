// The fixed 32-colour palette. Every image, fill and text names its colour by
// index; the 0x00RRGGBB value goes unchanged into a 32-bit screen pixel.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::array<uint32_t, 32> palette{
    0x000000,  //  0 black: cleared screen, text boxes, transparent in sprites
    0xFF1C44,  //  1 Hall of Fame row 1
    0x8E3E00,  //  2 Hall of Fame row 8; ending "escaped."
    0xBB6C00,  //  3 images only
    0xAA2200,  //  4 title key lines, "GAME OVER!", lost-life exclamations, row 2
    0xEEEEEE,  //  5 light boxes behind labels and exclamations
    0xE8E300,  //  6 web address, "Congratulations", "Game Saved!", name entry
    0x3EA45B,  //  7 images only
    0x66BB00,  //  8 images only
    0x765D78,  //  9 title author line, HUD pushes, heading "Moves"
    0x55BBCC,  // 10 summary pushes total; an ending star
    0x336677,  // 11 title version line, HUD moves, summary moves total
    0x0077BB,  // 12 images only
    0x3500C7,  // 13 HUD world, first pass of "Hall Of Fame", row 3; a star
    0xEE8888,  // 14 images only
    0x0044FF,  // 15 title sign plate, "Press Space/Fire to start", ending water
    0xEE7722,  // 16 images only
    0xCC6644,  // 17 images only
    0x882200,  // 18 "Or use the Joystick"; row 7
    0xFFBB77,  // 19 the sign's posts; row 6
    0xEF0AFF,  // 20 "KEYS:", "Move = Arrows", heading "Name", "WELL DONE!", exit cheers
    0x6600CC,  // 21 HUD lives, "000" at game over, summary world line
    0xBA29B0,  // 22 story and ending lines, the name prompt; a star
    0x2855FF,  // 23 second pass of "Hall Of Fame"; a star
    0xFF8812,  // 24 images only
    0xFF5100,  // 25 heading "Pushes"; ending "You have"
    0x99BB99,  // 26 row 4
    0x668866,  // 27 images only
    0x44FF2D,  // 28 images only
    0x887D88,  // 29 row 5
    0x333333,  // 30 row 9; a star
    0xFFFFFF,  // 31 the white box behind "KEYS:"
};
