// The game's pictures: the tile sheet, the logo, the 56 sprite frames and the
// font, with the names by which the game draws them. The pixel data is
// converted from the text art under assets/art by the build.
#pragma once

#include <array>
#include <cstdint>

constexpr int tile_size = 16;
constexpr int tile_sheet_width = 512;  // 32 tiles side by side; also the row stride
constexpr int tile_sheet_height = 16;
constexpr int logo_width = 148;
constexpr int logo_height = 24;
constexpr int sprite_frame_count = 56;
constexpr int sprite_frame_bytes = 256;  // 16 x 16, stride 16
constexpr int font_first_code = 32;
constexpr int font_glyph_count = 224;  // codes 32 to 255, 8 bytes each, bit 7 leftmost

extern const std::array<uint8_t, tile_sheet_width * tile_sheet_height> tile_sheet;
extern const std::array<uint8_t, logo_width * logo_height> logo;
extern const std::array<uint8_t, sprite_frame_count * sprite_frame_bytes> sprite_frames;
extern const std::array<uint8_t, font_glyph_count * 8> font;

// Tiles of the sheet; tile n stands at x = 16 n.
constexpr int tile_wall = 0;  // styles 0..9 are tiles 0..9
constexpr int wall_style_count = 10;
constexpr int tile_grass_source = 10;  // its rows 10..15 are the grass strip
constexpr int tile_flowers = 11;       // tiles 11..14, drawn together as the flower row
constexpr int tile_water = 15;
constexpr int tile_earth = 16;
constexpr int tile_slider_i = 17;
constexpr int tile_slider_y = 18;
constexpr int tile_floor = 19;
constexpr int tile_box_b = 20;
constexpr int tile_box_f = 21;
constexpr int tile_hole = 22;
constexpr int tile_moon = 23;  // tiles 23..24, drawn together
constexpr int tile_exit = 25;  // styles 0..2 are tiles 25..27
constexpr int exit_style_count = 3;
constexpr int tile_sprigs = 28;  // drawn by nobody
constexpr int tile_filled_b = 29;
constexpr int tile_filled_f = 30;
constexpr int tile_filled_slider = 31;

// Pieces cut from the sheet other than whole tiles.
constexpr int grass_strip_first_row = 10;
constexpr int grass_strip_width = 16;
constexpr int grass_strip_height = 6;
constexpr int flower_row_width = 64;
constexpr int moon_width = 32;

// First frames of the sprite sets, in their order in the block.
constexpr int sink_frames = 0;   // 4: sinking into the floor
constexpr int cheer_frames = 4;  // 2: arms raised, mouth open then closed
constexpr int push_frames = 6;   // 12: left, right, up, down, three each
constexpr int walk_frames = 18;  // 12: same order
constexpr int fade_frames = 30;  // 14: the standing frame built up from the feet
constexpr int talk_frames = 44;  // 6: poses 5..0 with the mouth open
constexpr int pose_frames = 50;  // 6: poses 5..0 with the mouth closed
constexpr int fade_frame_count = 14;

// The first byte of tile n in the sheet.
inline const uint8_t* tile_image(int tile)
{
    return tile_sheet.data() + tile_size * tile;
}

// Frame f of the block.
inline const uint8_t* sprite_frame(int frame)
{
    return sprite_frames.data() + sprite_frame_bytes * frame;
}

// Pose p (0..5) with the mouth closed or open; the sets hold the poses backwards.
inline const uint8_t* pose_frame(int pose)
{
    return sprite_frame(pose_frames + 5 - pose);
}
inline const uint8_t* talk_frame(int pose)
{
    return sprite_frame(talk_frames + 5 - pose);
}

// The character's neutral picture, pose 0.
inline const uint8_t* standing_frame()
{
    return pose_frame(0);
}

// The 8 rows of the glyph of character code c (32..255).
inline const uint8_t* glyph(uint8_t code)
{
    return font.data() + 8 * (code - font_first_code);
}
