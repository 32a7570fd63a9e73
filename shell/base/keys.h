// Event types, key symbols and direction codes, numbered as the media
// library numbers them so that a polled event can be read without its headers.
#pragma once

#include <cstdint>

// Event types
constexpr uint8_t event_key_down = 2;
constexpr uint8_t event_key_up = 3;
constexpr uint8_t event_quit = 12;

// Key symbols
constexpr uint32_t key_backspace = 8;
constexpr uint32_t key_return = 13;
constexpr uint32_t key_escape = 27;
constexpr uint32_t key_space = 32;
constexpr uint32_t key_h = 104;
constexpr uint32_t key_l = 108;
constexpr uint32_t key_m = 109;
constexpr uint32_t key_q = 113;
constexpr uint32_t key_r = 114;
constexpr uint32_t key_s = 115;
constexpr uint32_t key_delete = 127;
constexpr uint32_t key_consumed = 127;  // written over a handled key; the same value as Delete
constexpr uint32_t key_keypad_enter = 271;
constexpr uint32_t key_up = 273;
constexpr uint32_t key_down = 274;
constexpr uint32_t key_right = 275;
constexpr uint32_t key_left = 276;
// The modifier keys, from Num Lock (300) to Compose (314), among them the
// two Shift keys. Held down, they only change what the other keys type.
constexpr uint32_t key_first_modifier = 300;
constexpr uint32_t key_right_shift = 303;
constexpr uint32_t key_left_shift = 304;
constexpr uint32_t key_last_modifier = 314;

constexpr bool is_modifier_key(uint32_t sym)
{
    return sym >= key_first_modifier && sym <= key_last_modifier;
}

// Direction codes of a play-loop tick
constexpr uint16_t direction_none = 0;
constexpr uint16_t direction_right = 2;
constexpr uint16_t direction_left = 4;
constexpr uint16_t direction_down = 8;
constexpr uint16_t direction_up = 16;
constexpr uint16_t direction_retry = 32;
constexpr uint16_t direction_give_up = 64;

// Joystick hat positions
constexpr uint8_t hat_centred = 0;
constexpr uint8_t hat_up = 1;
constexpr uint8_t hat_right = 2;
constexpr uint8_t hat_down = 4;
constexpr uint8_t hat_left = 8;
