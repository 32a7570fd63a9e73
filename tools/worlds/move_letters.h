// The letters of a move string, as solutions are stored and typed: R, L, D
// and U for the four direction codes. The one place that spells them.
#pragma once

#include <cstdint>

#include "shell/base/keys.h"

// The direction code of a move letter; direction_none for any other character.
constexpr uint16_t direction_of(char letter)
{
    switch (letter) {
    case 'R': return direction_right;
    case 'L': return direction_left;
    case 'D': return direction_down;
    case 'U': return direction_up;
    default: return direction_none;
    }
}

// The letter of a direction code; '?' for any other code.
constexpr char letter_of(uint16_t direction)
{
    switch (direction) {
    case direction_right: return 'R';
    case direction_left: return 'L';
    case direction_down: return 'D';
    case direction_up: return 'U';
    default: return '?';
    }
}
