// Text in the 8 x 8 bitmap font, one palette colour, no background.
#include "assets/art.h"
#include "assets/palette.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"

void draw_text(int32_t x, int32_t y, const char* text, int32_t length, uint8_t colour)
{
    listener.drew({.kind = DrawCall::Kind::text, .x = x, .y = y, .text = text, .length = length, .colour = colour});
    const uint32_t value = palette[colour & 31];
    uint32_t* pixels = lock_screen(font_lock_failed_message);
    if (pixels == nullptr) return;
    for (int32_t i = 0; i < length; ++i, x += 8) {
        const auto code = static_cast<uint8_t>(text[i]);
        // The font starts at the space; control codes have no glyph and draw nothing.
        if (code < font_first_code) continue;
        const uint8_t* rows = glyph(code);
        for (int row = 0; row < 8; ++row) {
            const int32_t py = y - 6 + row;
            for (int column = 0; column < 8; ++column) {
                if ((rows[row] & (0x80 >> column)) == 0) continue;
                const int32_t px = x + column;
                if (on_screen(px, py)) pixels[py * screen_width + px] = value;
            }
        }
    }
    unlock_screen();
}

void draw_text(int32_t x, int32_t y, std::string_view text, uint8_t colour)
{
    draw_text(x, y, text.data(), static_cast<int32_t>(text.size()), colour);
}
