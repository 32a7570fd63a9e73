// Mock-ups of the screens that show the art (title, a world, the ending),
// put together as the game puts them together, for the art preview.
#include "tools/art/preview_scenes.h"

#include <array>
#include <string>

namespace {

// A 320 x 256 screen of palette indices and the game's ways of drawing on it.
struct Screen {
    const ArtSheets& s;
    std::array<uint8_t, 320 * 256> pixels{};

    void put(int x, int y, uint8_t index)
    {
        if (x >= 0 && y >= 0 && x < 320 && y < 256) pixels[static_cast<size_t>(y * 320 + x)] = index;
    }
    void blit(const uint8_t* image, int x, int y, int width, int height, int stride, bool see_through = false)
    {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                if (!see_through || image[r * stride + c] != 0) put(x + c, y + r, image[r * stride + c]);
    }
    void tile(int n, int x, int y) { blit(s.tile_sheet.data() + 16 * n, x, y, 16, 16, tile_sheet_width); }
    void sprite(int frame, int x, int y)
    {
        blit(s.sprite_frames.data() + frame * sprite_frame_bytes, x, y, 16, 16, 16, true);
    }
    void box(int x1, int y1, int x2, int y2, uint8_t index)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) put(x, y, index);
    }
    // y is the baseline, glyph row 6.
    void text(int x, int y, const std::string& text, uint8_t index)
    {
        for (const char ch : text) {
            const auto code = static_cast<uint8_t>(ch);
            for (int r = 0; r < 8 && code >= font_first_code; ++r)
                for (int c = 0; c < 8; ++c)
                    if (s.font[static_cast<size_t>((code - font_first_code) * 8 + r)] & (0x80 >> c))
                        put(x + c, y - 6 + r, index);
            x += 8;
        }
    }
};

void title(Screen& screen)
{
    for (const int x : {0, 16, 152, 168, 288, 304}) screen.tile(tile_wall + 2, x, 0);
    for (const int y : {16, 32, 144, 160})
        for (int x = 0; x < 320; x += 16) screen.tile(tile_wall + 2, x, y);
    for (int y = 48; y <= 128; y += 16)
        for (const int x : {0, 16, 32, 48, 272, 288, 304}) screen.tile(tile_wall + 2, x, y);
    screen.blit(screen.s.logo.data(), 92, 52, logo_width, logo_height, logo_width);
    screen.text(73, 87, "(version line goes here)", 11);
    screen.text(77, 101, "(author line goes here)", 9);
    screen.box(112, 16, 114, 25, 19);
    screen.box(225, 16, 227, 25, 19);
    screen.box(77, 26, 252, 35, 15);
    screen.box(76, 27, 76, 34, 15);
    screen.box(253, 27, 253, 34, 15);
    screen.text(77, 33, "(web address line)", 6);
    screen.box(141, 178, 183, 186, 31);
    screen.text(144, 185, "KEYS:", 20);
    screen.text(112, 198, "Move = Arrows", 20);
    screen.text(104, 212, "RETRY LEVEL = r", 4);
    screen.text(104, 222, "QUIT   GAME = q", 4);
    screen.text(88, 238, "Or use the Joystick", 18);
    screen.text(64, 254, "Press Space/Fire to start", 15);
    screen.sprite(pose_frames + 5, 160, 128);
}

void world(Screen& screen)
{
    // Every kind of cell once or more, and the player among them.
    const char* const rows[] = {
        "@@@@@@@@@@@@@@@@",
        "@......@.......@",
        "@.BF.H.@.IY..E.@",
        "@..P...@...H...@",
        "@.O.L..@@@.@@..@",
        "@......H...F.X.@",
        "@.@@@..B...@@@.@",
        "@...X.....Y..I.@",
        "@@@@@@@@@@@@@@@@",
    };
    const int style = 7;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 16; ++c) {
            const int x = 32 + 16 * c, y = 24 + 16 * r;
            int n = -1;
            switch (rows[r][c]) {
            case '@': n = tile_wall + style; break;
            case '.': case 'P': n = tile_floor; break;
            case 'B': n = tile_box_b; break;
            case 'F': n = tile_box_f; break;
            case 'H': n = tile_hole; break;
            case 'I': n = tile_slider_i; break;
            case 'Y': n = tile_slider_y; break;
            case 'O': n = tile_filled_b; break;
            case 'L': n = tile_filled_f; break;
            case 'E': n = tile_filled_slider; break;
            case 'X': n = tile_exit + (c % 3); break;
            }
            if (n >= 0) screen.tile(n, x, y);
            if (rows[r][c] == 'P') screen.sprite(pose_frames + 5, x, y);
        }
    for (int k = 0; k < 3; ++k) screen.tile(tile_exit + k, 112 + 40 * k, 190);
    screen.sprite(walk_frames + 4, 32 + 16 * 9, 24 + 16 * 7);
    screen.sprite(push_frames + 1, 32 + 16 * 6, 24 + 16 * 2);
    screen.text(29, 255, "Moves", 11);
    screen.text(77, 255, "0042", 11);
    screen.text(125, 255, "Pushes", 9);
    screen.text(181, 255, "0007", 9);
    screen.text(229, 255, "Lives", 21);
    screen.text(277, 255, "003", 21);
    screen.text(8, 230, "World 007", 13);
}

void ending(Screen& screen)
{
    const int style = 3;
    screen.tile(tile_wall + style, 96, 0);
    for (int y = 16; y <= 240; y += 16)
        for (int x = 0; x <= 96; x += 16) screen.tile(tile_wall + style, x, y);
    for (const int x : {112, 128, 144}) screen.tile(tile_water, x, 144);
    screen.box(112, 160, 159, 255, 15);
    for (int y = 128; y <= 240; y += 16)
        for (int x = 160; x <= 304; x += 16) screen.tile(tile_earth, x, y);
    const uint8_t* sheet = screen.s.tile_sheet.data();
    for (int x = 160; x <= 304; x += 16)
        screen.blit(sheet + grass_strip_first_row * tile_sheet_width + 16 * tile_grass_source, x, 128,
                    grass_strip_width, grass_strip_height, tile_sheet_width);
    screen.blit(sheet + 16 * tile_flowers, 198, 118, flower_row_width, 16, tile_sheet_width);
    screen.blit(sheet + 16 * tile_moon, 279, 5, moon_width, 16, tile_sheet_width);
    screen.text(173, 33, "Congratulations", 6);
    screen.text(201, 48, "You have", 25);
    screen.text(201, 58, "escaped.", 2);
    screen.box(191, 66, 273, 74, 5);
    screen.text(194, 73, "WELL DONE!", 20);
    screen.put(135, 48, 22);
    screen.put(155, 12, 30);
    screen.put(194, 15, 23);
    screen.put(231, 7, 10);
    screen.put(296, 43, 13);
    screen.sprite(talk_frames + 5, 269, 118);  // talking, pose 0
}

}  // namespace

Canvas scenes_sheet(const ArtSheets& sheets)
{
    const int scale = 2, gap = 16;
    Canvas canvas = make_canvas(3 * 320 * scale + 4 * gap, 256 * scale + 2 * gap, 0xFF202028);
    void (*const compose[])(Screen&) = {title, world, ending};
    for (int i = 0; i < 3; ++i) {
        Screen screen{sheets, {}};
        compose[i](screen);
        draw_indexed(canvas, screen.pixels.data(), 320, 320, 256, gap + i * (320 * scale + gap), gap, scale, false);
    }
    return canvas;
}
