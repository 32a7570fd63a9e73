// The name entry: a cursor over nine dotted places, typed characters in the
// font's own code page, Backspace and Delete, and a time-out.
#include "screens/name_entry.h"

#include <array>

#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "shell/input/input.h"

// The Unicode characters of the font's codes 160..191, in the Windows-1251
// order; codes 192..255 are the Cyrillic letters U+0410..U+044F in a row.
static constexpr std::array<uint16_t, 32> font_symbols{
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 160..167
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 168..175
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 176..183
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 184..191
};
constexpr uint16_t first_cyrillic_letter = 0x0410;
constexpr int font_first_symbol = 160;
constexpr int font_first_letter = 192;

constexpr int name_places = 9;
constexpr int name_left = 204;  // x of the first place, after the prompt
constexpr uint32_t entry_ticks = 7280;

int font_code_for(uint16_t unicode)
{
    if (unicode == ' ' || (unicode >= 'A' && unicode <= '~')) return unicode;
    if (unicode >= first_cyrillic_letter && unicode < first_cyrillic_letter + 64)
        return font_first_letter + (unicode - first_cyrillic_letter);
    for (std::size_t i = 0; i < font_symbols.size(); ++i)
        if (font_symbols[i] == unicode) return font_first_symbol + static_cast<int>(i);
    // Digits, punctuation below 'A', Delete, and whatever the font has no glyph
    // for (a Latin-1 letter would otherwise come out as a Cyrillic one).
    return -1;
}

// Clears the place under the cursor.
static void clear_place(int x)
{
    fill_box(x, 11, x + 7, 19, 0);
}

void enter_name()
{
    listener.screen_shown(GameScreen::name_entry);
    draw_text(52, 18, "Enter Your Name -> .........", 22);
    update_rect(52, 11, 224, 8);

    std::array<char, 12>& name = game.hall_of_fame[0].name;
    constexpr char default_name[] = "Mr.Enter";
    for (std::size_t i = 0; i < sizeof default_name; ++i) name[i] = default_name[i];

    int length = 0;
    int cursor_x = name_left;
    bool key_held = false;
    bool ended_on_key = false;  // Return, keypad Enter or the ninth character
    uint32_t ticks = 0;
    platform.set_unicode_translation(true);
    // A key-down still in the record from before must not count as a character.
    game.event.unicode = 1;

    while (game.quit_requested == 0) {
        // Polled before the wait, unlike every other screen's tick
        // (wait_and_poll): the entry answers the key of the tick before.
        platform.poll(game.event);
        platform.wait(tick_ms);
        clear_place(cursor_x);
        draw_text(cursor_x, 18, ".", 6);

        const InputEvent& event = game.event;
        if (event.type == event_key_up) key_held = false;
        if (event.type == event_quit) {
            game.quit_requested = 1;  // the result still goes in, under the name typed so far
            break;
        }
        // The entry never consumes a key: the held flag keeps a key-down that
        // stays in the record from acting twice.
        if (event.type == event_key_down && !key_held) {
            if (event.sym == key_return || event.sym == key_keypad_enter) {
                ended_on_key = true;
                break;
            }
            if (event.sym == key_backspace || event.sym == key_delete) {
                // Delete's own character (127) is not typed first: the key only removes.
                if (length > 0) {
                    --length;
                    clear_place(cursor_x);
                    draw_text(cursor_x, 18, ".", 22);  // the freed place gets its prompt dot back
                    cursor_x -= 8;
                    name[length] = '\0';
                }
            } else if (const int code = font_code_for(event.unicode); code >= 0) {
                name[length] = static_cast<char>(code);
                ++length;
                name[length] = '\0';
                clear_place(cursor_x);
                draw_text(cursor_x, 18, &name[length - 1], 1, 6);
                cursor_x += 8;
            }
            // Shift and the other modifiers are held while the letter they
            // change is typed, so they must not block it.
            if (!is_modifier_key(event.sym)) key_held = true;
        }

        ++ticks;
        if (length == name_places) {
            ended_on_key = true;  // the ninth character was typed in this tick
            break;
        }
        if (ticks >= entry_ticks) break;
        update_rect(name_left, 12, 8 * name_places, 8);
    }

    platform.set_unicode_translation(false);
    // The key that finished the name is spent, so that the summary's wait
    // does not act on it (a ninth character typed as q or space, keypad
    // Enter). A time-out or a close leaves the record alone: a key held
    // through the time-out is the player's answer to the wait that follows.
    if (ended_on_key) consume_key();
}
