// Stand-in pictures until the drawn art lands: flat tiles, a block figure
// and block glyphs, enough to see the game run.
#include "assets/art.h"

static constexpr auto make_tile_sheet()
{
    std::array<uint8_t, tile_sheet_width * tile_sheet_height> sheet{};
    for (int y = 0; y < tile_sheet_height; ++y)
        for (int x = 0; x < tile_sheet_width; ++x) {
            const int tile = x / 16;
            const bool edge = x % 16 == 0 || y == 0;
            // Index 0 is kept for the edges: tiles 0 to 30 get 1 to 31, and tile 31 wraps round to
            // 1, inside the 32-colour palette.
            sheet[y * tile_sheet_width + x] = static_cast<uint8_t>(edge ? 0 : 1 + tile % 31);
        }
    return sheet;
}

static constexpr auto make_frames()
{
    std::array<uint8_t, sprite_frame_count * sprite_frame_bytes> frames{};
    // Pixels outside this 6 x 12 block stay 0, transparent in sprites.
    for (int f = 0; f < sprite_frame_count; ++f)
        for (int y = 4; y < 16; ++y)
            for (int x = 5; x < 11; ++x) frames[f * 256 + y * 16 + x] = 6;
    return frames;
}

static constexpr auto make_font()
{
    std::array<uint8_t, font_glyph_count * 8> glyphs{};
    // Starting at 33 leaves the space blank; 0x7C sets columns 1 to 5, so neighbouring glyphs stay
    // apart.
    for (int c = 33; c < 256; ++c)
        for (int row = 0; row < 7; ++row) glyphs[(c - 32) * 8 + row] = 0x7C;
    return glyphs;
}

// Const arrays are local to their file by default; the header's extern declarations make these
// linkable elsewhere.
const std::array<uint8_t, tile_sheet_width * tile_sheet_height> tile_sheet = make_tile_sheet();
const std::array<uint8_t, logo_width * logo_height> logo{};
const std::array<uint8_t, sprite_frame_count * sprite_frame_bytes> sprite_frames = make_frames();
const std::array<uint8_t, font_glyph_count * 8> font = make_font();
