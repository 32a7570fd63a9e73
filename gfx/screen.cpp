// The screen as the drawing operations use it: the lock rule, clearing, box
// fills and display updates, all through the back-end table.
#include "gfx/screen.h"

#include <cstdio>

#include "assets/palette.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"

uint32_t* lock_screen(const char* failure_format)
{
    if (platform.screen_must_lock() && !platform.lock_screen()) {
        std::fprintf(stderr, failure_format, platform.error_text());
        return nullptr;
    }
    // Locking may move the pixels, so the address is taken after it.
    return platform.screen_pixels();
}

void unlock_screen()
{
    if (platform.screen_must_lock()) platform.unlock_screen();
}

void clear_screen()
{
    listener.drew({.kind = DrawCall::Kind::clear});
    platform.fill_screen(0, 0, screen_width, screen_height, palette[0]);
}

void fill_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour)
{
    listener.drew({.kind = DrawCall::Kind::fill, .x = x1, .y = y1, .x2 = x2, .y2 = y2, .colour = colour});
    if (lock_screen(font_lock_failed_message) == nullptr) return;
    platform.fill_screen(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<uint16_t>(x2 - x1 + 1),
                         static_cast<uint16_t>(y2 - y1 + 1), palette[colour & 31]);
    unlock_screen();
}

void update_rect(int x, int y, int width, int height)
{
    platform.present(x, y, width, height);
}

void update_screen()
{
    update_rect(0, 0, screen_width, screen_height);
}
