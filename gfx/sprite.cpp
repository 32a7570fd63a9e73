// The one moving character, drawn with transparency over a saved background.
#include "assets/palette.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"

void draw_sprite()
{
    listener.drew({.kind = DrawCall::Kind::sprite, .x = game.sprite_x, .y = game.sprite_y, .image = game.sprite_image});
    uint32_t* pixels = lock_screen(lock_failed_message);
    if (pixels == nullptr) return;  // the saved background stays for the next call

    // The old square is restored before the new one is saved, so a square
    // overlapping the last one saves clean background, not the old sprite.
    if (game.save_under_valid != 0) {
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                const int32_t x = game.save_under_x + column;
                const int32_t y = game.save_under_y + row;
                if (on_screen(x, y)) pixels[y * screen_width + x] = game.save_under[row * 16 + column];
            }
        }
    }
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const int32_t x = game.sprite_x + column;
            const int32_t y = game.sprite_y + row;
            game.save_under[row * 16 + column] = on_screen(x, y) ? pixels[y * screen_width + x] : 0;
        }
    }
    game.save_under_valid = 1;
    game.save_under_x = game.sprite_x;
    game.save_under_y = game.sprite_y;

    // Transparency is decided on the palette value: only index 0 is black.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const uint32_t value = palette[game.sprite_image[row * 16 + column] & 31];
            const int32_t x = game.sprite_x + column;
            const int32_t y = game.sprite_y + row;
            if (value != 0 && on_screen(x, y)) pixels[y * screen_width + x] = value;
        }
    }
    unlock_screen();
}
