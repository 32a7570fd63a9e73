// The soundtrack's slots: which tune plays where. The song sources are
// listed in slot order (tools/music/CMakeLists.txt).
#pragma once

#include <cstdint>

constexpr int music_slot_count = 18;
constexpr int title_music = 0;             // slot of the title screen
constexpr int ending_music = 15;           // slot of the ending
constexpr int first_game_over_music = 16;  // 16 or 17, picked at every game over
constexpr int game_over_music_count = 2;

// The slot of world n: worlds 1..13 play slots 2..14, world 14 slot 1, and so on.
constexpr int world_music(uint16_t world)
{
    return world % 14 + 1;
}
