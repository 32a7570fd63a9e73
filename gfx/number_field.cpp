// Number fields, and the counter fields of the bottom line.
#include "gfx/number_field.h"

#include "gfx/draw.h"
#include "gfx/hud_layout.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"

// Turns numbers into fixed-width digits and draws them. The fields share game.number_buffer, so
// each must be drawn before the next is written. No NUL is added; the digit count bounds the text.
void write_number_field(uint32_t value, int digits)
{
    uint32_t largest = 9;
    for (int i = 1; i < digits; ++i) largest = largest * 10 + 9;
    if (value > largest) value = largest;
    // Filled from the right: 47 in three digits gives 7, 4, then 0, so "047".
    for (int i = digits - 1; i >= 0; --i) {
        game.number_buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

void draw_number_field(int32_t x, int32_t y, uint32_t value, int digits, uint8_t colour)
{
    write_number_field(value, digits);
    draw_text(x, y, game.number_buffer.data(), digits, colour);
}

void redraw_counter(const HudField& field, uint16_t value)
{
    const int32_t x = field.value_x;
    const int32_t width = 8 * field.digits;
    write_number_field(value, field.digits);
    fill_box(x, hud_field_top, x + width, field.baseline, 0);  // the field and one column right of it
    draw_text(x, field.baseline, game.number_buffer.data(), field.digits, field.colour);
    // Both end rows count: 248 to 255 make 8.
    update_rect(x, hud_field_top, width, field.baseline - hud_field_top + 1);
}
