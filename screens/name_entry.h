// The name entry of a qualifying result on the game-over summary.
#pragma once

#include <cstdint>

// Shows the prompt and takes up to nine characters into the name of Hall of
// Fame entry 0 ("Mr.Enter" when nothing is typed), until Return, keypad
// Enter, the ninth character, the time-out or the window's close.
void enter_name();

// The font's code for a typed character (its Unicode value), or -1 when the
// name does not take it: space, 'A' to '~' as themselves, and the symbols and
// Cyrillic letters that the font holds at 160..255 in the Windows-1251 order.
int font_code_for(uint16_t unicode);
